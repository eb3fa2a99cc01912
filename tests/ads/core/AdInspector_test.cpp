// The ad inspector's snapshot against a scripted run of the ads manager and the test-mode
// services: each field as the run reaches it, and that looking changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "ads/core/AdInspector.h"
#include "ads/core/AdsManager.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/ads/core/AdNetworkFixture.h"

using namespace engine;
using namespace VeltoAdScripts;

namespace {

// Looks an ad type up by its name. The reference returned points into the snapshot passed in, so
// it must be fetched again after that snapshot is assigned anew. A missing name throws, which
// fails the test with the name in the message instead of reading past the vector.
const AdInspectorSnapshot::AdType& TypeOf(const AdInspectorSnapshot& s, const std::string& type) {
    for (const auto& t : s.adTypes)
        if (t.type == type) return t;
    throw std::runtime_error("no ad type " + type);
}

const AdInspectorSnapshot::Network& NetworkOf(const AdInspectorSnapshot& s, const std::string& name) {
    for (const auto& n : s.networks)
        if (n.name == name) return n;
    throw std::runtime_error("no network " + name);
}

// The manager reference is initialised from the fixture, so f has to stay declared before m. The
// time scale is global and a show sets it to 0, so TearDown puts it back to 1 even when an
// assertion ends a test during a show.
struct AdInspectorTest : ::testing::Test {
    testsupport::AdNetworkFixture f;
    AdsManager& m = *f.manager;
    void TearDown() override { Time::SetTimeScale(1.0f); }
    // Replaces the service's script with one parsed from JSON; malformed text throws from the
    // parser and fails the test.
    void Configure(const char* json) { f.service.Configure(AdServiceSettings::FromJson(nlohmann::json::parse(json))); }
};

// Builds its own engine because AdNetworkFixture creates the manager in its constructor, which
// would defeat the check. The second look, a frame later, would find a manager if the first look
// had created one.
TEST(AdInspectorAlone, LookingCreatesNoManagerAndReportsTheServicesAlone) {
    testsupport::AdFixtureResources resources;
    Engine engine;
    SceneManager::AddScene("Only", [] {});
    engine.Boot(0);
    engine.Step(2, 0.125f);
    const AdInspectorSnapshot s = AdInspector::Take();
    EXPECT_FALSE(s.managerPresent);
    EXPECT_TRUE(s.adTypes.empty());
    EXPECT_EQ(NetworkOf(s, "Unity").state, "not started");
    EXPECT_EQ(s.consent.status, "unknown");
    EXPECT_EQ(s.frame, 2u);
    engine.Step(1, 0.125f);
    EXPECT_FALSE(AdInspector::Take().managerPresent) << "a look must not create the manager";
}

// With frames of 0.125 s the scripted load takes 2 frames and the show 8. The first load of the
// placement is refused and the second is filled, so one run passes through a failed load, a
// pending request and a skipped show.
TEST_F(AdInspectorTest, ARewardedRunFromInitialisationToASkippedShow) {
    Configure(R"({"loadSeconds": 0.25, "showSeconds": 1.0,
                  "placements": {"Rewarded_Android": {"load": ["NO_FILL", "FILLED"], "show": "SKIPPED"}}})");
    // Before the manager's first frame: nothing asked; the rules refuse for the initialisation.
    AdInspectorSnapshot s = AdInspector::Take();
    // The fixture creates the manager after its own first frame, so the manager exists here but
    // has not started yet.
    EXPECT_TRUE(s.managerPresent);
    EXPECT_TRUE(s.adsOn);
    EXPECT_TRUE(NetworkOf(s, "Unity").included);
    EXPECT_FALSE(NetworkOf(s, "Admob").included);
    EXPECT_EQ(NetworkOf(s, "Admob").state, "no adapter");
    EXPECT_FALSE(TypeOf(s, "Rewarded").allowed);
    EXPECT_EQ(TypeOf(s, "Rewarded").refusal, "Initialization not complete yet.");

    f.Step(1);  // the manager starts and asks the service to initialise
    EXPECT_EQ(NetworkOf(AdInspector::Take(), "Unity").state, "initialising");
    // The initialisation latency is 0.5 s, which is 4 frames after the one that asked for it.
    f.Step(4);
    s = AdInspector::Take();
    EXPECT_EQ(NetworkOf(s, "Unity").state, "initialised");
    EXPECT_TRUE(TypeOf(s, "Rewarded").allowed);
    EXPECT_EQ(TypeOf(s, "Rewarded").refusal, "");
    // The start has filled in the placements (a debug build's test ones where none were set).
    EXPECT_EQ(TypeOf(s, "Rewarded").placement, "Rewarded_Android");
    EXPECT_EQ(TypeOf(s, "Interstitial").placement, "Interstitial_Android");
    EXPECT_EQ(TypeOf(s, "Banner").placement, "Banner_Android");

    m.FncLoadRewardedAd();
    // The look comes before another frame is stepped, so the load has been asked for and cannot
    // have been answered.
    s = AdInspector::Take();
    const auto& asked = TypeOf(s, "Rewarded");
    EXPECT_TRUE(asked.loading);
    EXPECT_TRUE(asked.lastLoad.asked);
    EXPECT_FALSE(asked.lastLoad.answered);
    // The answer is due after 2 frames and a third is spare. The latency below is still exactly
    // 0.25, so it is taken when the answer arrives, not when somebody looks, and 2 x 0.125 has no
    // rounding error.
    f.Step(3);
    s = AdInspector::Take();
    const auto& noFill = TypeOf(s, "Rewarded");
    EXPECT_FALSE(noFill.loading);
    EXPECT_FALSE(noFill.ready);
    EXPECT_EQ(noFill.lastLoad.outcome, "NO_FILL");
    EXPECT_DOUBLE_EQ(noFill.lastLoad.latencySeconds, 0.25);

    // A show with nothing ready waits for the load it starts, then plays.
    m.FncShowRewardedAd();
    // The show step runs one frame after the request. It finds nothing ready, starts the second
    // load and keeps the request pending.
    f.Step(1);
    s = AdInspector::Take();
    EXPECT_TRUE(TypeOf(s, "Rewarded").pendingRequest);
    EXPECT_TRUE(TypeOf(s, "Rewarded").loading);
    // Two frames bring the fill and the replayed request needs another one for its show step, so
    // the ad is up within these four and far from its end, 8 frames later.
    f.Step(4);
    s = AdInspector::Take();
    ASSERT_TRUE(s.fullscreenShowing);
    EXPECT_EQ(s.fullscreenPlacement, "Rewarded_Android");
    EXPECT_TRUE(s.loadingOverlayOn);
    // The game is paused under the ad, yet the show below still reaches its end, so its duration
    // cannot be counted in scaled game time.
    EXPECT_FLOAT_EQ(s.timeScale, 0.0f);
    EXPECT_FALSE(TypeOf(s, "Rewarded").pendingRequest);
    EXPECT_EQ(TypeOf(s, "Rewarded").lastLoad.outcome, "FILLED");
    EXPECT_TRUE(TypeOf(s, "Rewarded").lastShow.asked);
    EXPECT_FALSE(TypeOf(s, "Rewarded").lastShow.answered);

    // The show lasts 8 frames; ten are enough even if it began in the last frame stepped above.
    f.Step(10);
    s = AdInspector::Take();
    EXPECT_FALSE(s.fullscreenShowing);
    EXPECT_FALSE(s.loadingOverlayOn);
    EXPECT_FLOAT_EQ(s.timeScale, 1.0f);
    const auto& shown = TypeOf(s, "Rewarded").lastShow;
    EXPECT_EQ(shown.outcome, "SKIPPED");
    // The end is noticed on a frame boundary, so up to one frame may be added to the scripted
    // second; the 1e-9 absorbs rounding.
    EXPECT_NEAR(shown.latencySeconds, 1.0, 0.125 + 1e-9);

    // The events, oldest first: initialisation asked and answered, the loads and the show.
    std::vector<std::string> whats;
    // Joins the name of an event and its outcome with a space, and leaves the space out when there
    // is no outcome, as with a plain "Load".
    for (const auto& e : s.events) whats.push_back(e.what + (e.outcome.empty() ? "" : " " + e.outcome));
    const std::vector<std::string> expected = {"Initialize", "OnInitializationComplete COMPLETE",
                                               "Load", "OnUnityAdsFailedToLoad NO_FILL",
                                               "Load", "OnUnityAdsAdLoaded FILLED",
                                               "Show", "OnUnityAdsShowStart",
                                               "OnUnityAdsShowComplete SKIPPED"};
    // The initialisation events carry no placement id, so an empty id is kept along with the
    // rewarded ones. The vector whats has one entry per event, which lets the same index serve
    // both.
    std::vector<std::string> rewardedAndInit;
    for (size_t i = 0; i < s.events.size(); i++)
        if (s.events[i].placementId.empty() || s.events[i].placementId == "Rewarded_Android")
            rewardedAndInit.push_back(whats[i]);
    // (The manager's own loads of the interstitial at initialisation come between them.)
    std::vector<std::string> firstOnes(rewardedAndInit.begin(),
                                       rewardedAndInit.begin() + std::min(rewardedAndInit.size(), expected.size()));
    // The list was cut to the expected length, with std::min guarding a shorter one: missing
    // events fail the comparison, while extra events at the end are tolerated.
    EXPECT_EQ(firstOnes, expected);
}

// Sets up the scene change, the consent and the banner first and looks at them in one snapshot,
// then floods the event list.
TEST_F(AdInspectorTest, TheArmedSceneChangeConsentBannerAndTheLastFiftyEvents) {
    f.StartInitialised();
    m.FncLoadSceneAfterAd(1, 2.0f, 3);
    ConsentSettings consent;
    consent.gather = ConsentSettings::Gather::Obtained;
    consent.privacyOptionsRequired = true;
    // The outcome of gathering is scripted here, so this must come before GatherConsent.
    f.engine.GetSystem<ConsentService>().Configure(consent);
    f.engine.GetSystem<ConsentService>().GatherConsent({});
    m.FncShowBanner(std::nullopt, BannerTypes::Adaptive, 320, 50, BannerPositions::Bottom, 0, 0);
    f.Step(6);
    AdInspectorSnapshot s = AdInspector::Take();
    EXPECT_TRUE(s.sceneChange.armed);
    EXPECT_EQ(s.sceneChange.targetSceneId, 1);
    EXPECT_FLOAT_EQ(s.sceneChange.adReloadDelay, 2.0f);
    EXPECT_EQ(s.sceneChange.attemptsLeft, 3);
    EXPECT_EQ(s.consent.status, "obtained");
    EXPECT_TRUE(s.consent.canRequestAds);
    EXPECT_TRUE(s.consent.privacyOptionsRequired);
    EXPECT_TRUE(s.bannerShowing);
    EXPECT_EQ(s.bannerPlacement, "Banner_Android");
    // The banner stands where the network's settings anchor it (ClsUnity.BannerPosition, top
    // centre by default); the request's position is what the panels making room are told.
    EXPECT_EQ(s.bannerPosition, "TOP_CENTER");
    EXPECT_EQ(s.bannerRequestedPosition, "Bottom");
    EXPECT_TRUE(TypeOf(s, "Banner").ready);

    // Thirty more loads and their answers: only the last fifty events are kept, the latest last.
    for (int i = 0; i < 30; i++) {
        // Goes straight to the service with no listener, so the manager takes no part, but the
        // events are still recorded.
        f.service.Load("Extra_" + std::to_string(i), nullptr);
        f.Step(1);
    }
    // Gives the last load time to be answered. Thirty requests and thirty answers make 60 events,
    // more than the 50 kept, so the list is full and the initialisation has fallen out of it.
    f.Step(8);
    s = AdInspector::Take();
    ASSERT_EQ(s.events.size(), AdService::kEventCapacity);
    EXPECT_EQ(s.events.back().what, "OnUnityAdsAdLoaded");
    EXPECT_EQ(s.events.back().placementId, "Extra_29");
    EXPECT_NE(s.events.front().what, "Initialize") << "the oldest events are dropped";
    // Equal times are allowed because several events can fall in the same frame.
    for (size_t i = 1; i < s.events.size(); i++) EXPECT_LE(s.events[i - 1].realTime, s.events[i].realTime);
}

TEST_F(AdInspectorTest, LookingWritesNothingAndStartsNothingWhileTheRulesRefuse) {
    // Offline before the initialisation: the gate itself would restart it and trace why.
    f.engine.Settings().internetReachability = NetworkReachability::NotReachable;
    f.Step(1);
    // Compared with a count taken now instead of a fixed number, since the manager's start may
    // have asked already. The log capture likewise begins after the frame, so that start-up lines
    // do not count.
    const int initCalls = f.service.InitializeCalls();
    LogCapture log;
    const AdInspectorSnapshot s = AdInspector::Take();
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(f.service.InitializeCalls(), initCalls);
    for (const auto& t : s.adTypes) {
        EXPECT_FALSE(t.allowed) << t.type;
        // The initialisation is not complete either, so the missing connection is the reason
        // reported first.
        EXPECT_EQ(t.refusal, "No internet.") << t.type;
    }
    f.engine.Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    m.IsAdsAllowedInFirebase = false;
    // No frame has run since the connection came back, so the initialisation is still open; the
    // refusal by the flag takes precedence over it.
    EXPECT_EQ(TypeOf(AdInspector::Take(), "Interstitial").refusal, "Ads not allowed.");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AdInspectorTest, TheJsonFormHoldsEveryPart) {
    f.StartInitialised();
    const nlohmann::json j = AdInspector::ToJson(AdInspector::Take());
    for (const char* key : {"frame", "realTime", "timeScale", "managerPresent", "adsOn", "networks", "consent",
                            "adTypes", "fullscreen", "loadingOverlayOn", "banner", "sceneChange", "events"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The position in the array matters as well as the names: the rewarded type is expected at
    // index 3.
    ASSERT_EQ(j["adTypes"].size(), 5u);
    EXPECT_EQ(j["adTypes"][3]["type"], "Rewarded");
    // No show has been asked for in this test, and that is written as null, not as an object with
    // empty fields.
    EXPECT_TRUE(j["adTypes"][3]["lastShow"].is_null());
    EXPECT_EQ(j["networks"][1]["state"], "initialised");
}

}  // namespace
