// The ad trigger components: what each asks of the ads manager for its settings, when it acts,
// and how results come back to its events.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/triggers/AdHandler.h"
#include "ads/triggers/BannerAdHandler.h"
#include "ads/triggers/InterstitialAdHandler.h"
#include "ads/triggers/InterstitialSplashAdHandler.h"
#include "ads/triggers/NativeAdHandler.h"
#include "ads/triggers/RewardedAdHandler.h"
#include "engine/advertising/AdService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

// Counts the designer events wired to it, by the argument's text.
class EventCounter : public Component {
public:
    // Kept in order of arrival with repeats, so a test can compare both the sequence and the
    // count. Tests clear it between phases.
    std::vector<std::string> heard;
    void Hear(const std::string& what) { heard.push_back(what); }
};
// Runs during static initialisation, before any test body. The operation name "Hear" must match
// the one Wire puts in its listeners, since the events refer to it by text.
const bool registered = [] {
    RegisterComponent<EventCounter>("Tests.EventCounter").Operation("Hear", &EventCounter::Hear);
    return true;
}();

// The manager's request traces, one per operation a handler may call.
const std::vector<std::string> kRequests = {
    "FncShowBanner()", "FncLoadBanner()", "FncHideBanner()", "FncDestroyBanner()", "FncShowAppOpenAd()",
    "FncLoadInterstitialAd()", "FncShowInterstitialAd()", "FncLoadInterstitialSplashAd()",
    "FncShowInterstitialSplashAd()", "FncLoadRewardedAd()", "FncShowRewardedAd()", "FncLoadSceneAfterAd()",
    "FncDestroyNativeAd()"};

// Members initialise in declaration order: f must come before m, which binds to its manager. The
// log is already capturing when SetUp starts the manager, so a test that has made earlier requests
// clears it before reading Requests().
struct AdHandlersTest : ::testing::Test {
    testsupport::AdNetworkFixture f;
    AdsManager& m = *f.manager;
    const ClsSoAdTypes& types = SO_AdTypesManager::Instance()->SoAdTypes;
    EventCounter* counter = GameObject::Create("Counter")->AddComponent<EventCounter>();
    LogCapture log;

    void SetUp() override { f.StartInitialised(); }
    // The time scale is global and one test sets it to 0; left that way, the next test would start
    // with the game paused.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // An inactive object with a Button and the handler, to be set up and then activated.
    template <class Handler>
    Handler& Place(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        // Inactive first, so the test can set the handler's fields and wire its events before
        // activation makes the component read them. A test that skips Activate works with a
        // handler that has never been enabled.
        object->SetActive(false);
        object->AddComponent<Button>();
        return *object->AddComponent<Handler>();
    }
    template <class Handler>
    void Activate(Handler& handler) {
        handler.GetGameObject().SetActive(true);
    }
    // Goes through the Button that Place added to the same object, so the handler sees a click
    // just as it would from the player.
    static void Click(Component& handler) { handler.GetComponent<Button>()->Click(); }
    void Wire(UnityEvent& event, const std::string& what) {
        event.AddPersistentListener({Ref<Object>(counter), "Hear", OperationArgument(what)});
    }
    // The request traces written since the log was last cleared, once each.
    std::set<std::string> Requests() const {
        // Only whole-line matches count, so a longer message that merely contains a request's name
        // is left out. Being a set, it tells which requests were made, not how often or in what
        // order.
        std::set<std::string> seen;
        for (const LogLine& line : log.Lines())
            for (const std::string& r : kRequests)
                if (line.text == r) seen.insert(r);
        return seen;
    }
};

TEST_F(AdHandlersTest, TheGeneralHandlerAsksForWhatItsAdTypeAndActionName) {
    using Types = ClsSoAdTypes;
    struct Case {
        // A pointer to member lets each row name an ad type without needing the fixture's object;
        // types.*c.type resolves it in the loop.
        Ref<SO_AdType> Types::*type;
        FullscreenAdActions action;
        BannerActions banner;
        std::set<std::string> requests;
    };
    const auto F = FullscreenAdActions::Show;
    // A show step's overlay hides the banner too.
    const std::string hide = "FncHideBanner()";
    const auto L = FullscreenAdActions::Load;
    // Full-screen rows carry BannerActions::Show yet expect no "FncShowBanner()", so the banner
    // action must count only for the banner type. Rows with an empty set still expect the event:
    // the handler acts even when it asks the manager for nothing.
    const Case cases[] = {
        {&Types::BannerAd, F, BannerActions::Show, {"FncShowBanner()"}},
        {&Types::BannerAd, F, BannerActions::Hide, {"FncHideBanner()"}},
        {&Types::BannerAd, F, BannerActions::Destroy, {"FncDestroyBanner()"}},
        {&Types::BannerAd, F, BannerActions::Load, {}},
        {&Types::AppOpenAd, F, BannerActions::Show, {"FncShowAppOpenAd()", hide}},
        {&Types::InterstitialAd, L, BannerActions::Show, {"FncLoadInterstitialAd()"}},
        {&Types::InterstitialAd, F, BannerActions::Show, {"FncShowInterstitialAd()", hide}},
        {&Types::InterstitialSplashAd, L, BannerActions::Show, {"FncLoadInterstitialSplashAd()"}},
        {&Types::InterstitialSplashAd, F, BannerActions::Show, {"FncShowInterstitialSplashAd()", hide}},
        {&Types::RewardedAd, L, BannerActions::Show, {"FncLoadRewardedAd()"}},
        {&Types::RewardedAd, F, BannerActions::Show, {"FncShowRewardedAd()", hide}},
        {&Types::RewardedAd, FullscreenAdActions::None, BannerActions::Show, {}},
        {&Types::NativeAd, F, BannerActions::Show, {}},
    };
    for (const Case& c : cases) {
        AdHandler& h = Place<AdHandler>("Handler");
        h.SoAdType = types.*c.type;
        h.FullscreenAdAction = c.action;
        h.BannerAction = c.banner;
        Wire(h.EventFunctions, "acted");
        Activate(h);
        // Cleared after activation, so that what is compared comes from the click alone.
        counter->heard.clear();
        log.Clear();
        Click(h);
        // One frame lets the show step run; the banner hide expected in the show rows belongs to
        // that step, not to the request itself.
        f.Step(1);
        SCOPED_TRACE(h.SoAdType->Name());
        EXPECT_EQ(Requests(), c.requests);
        EXPECT_EQ(counter->heard, std::vector<std::string>{"acted"});
        // The handler goes before the next row places its own; h is dangling from here on.
        GameObject::DestroyImmediate(&h.GetGameObject());
        // At 8 frames a second this is 1.5 s. An ad still on screen could get the next row's show
        // request refused.
        f.Step(12);  // whatever was shown has closed
    }
}

TEST_F(AdHandlersTest, TheSceneChangeIsArmedForFullscreenTypesEvenWithoutAnAdRequest) {
    AdHandler& h = Place<AdHandler>("Handler");
    h.SoAdType = types.RewardedInterstitialAd;
    h.LoadSceneAfterAdDisplay = true;
    Activate(h);
    Click(h);
    f.Step(1);
    // The comparison is exact, so it also proves that no load or show request went out for this
    // type.
    EXPECT_EQ(Requests(), std::set<std::string>{"FncLoadSceneAfterAd()"});
    EXPECT_TRUE(Access::IsLoadSceneAfterAdDisplay(m));
}

TEST_F(AdHandlersTest, OnlyItsOwnTriggerMakesAHandlerActAndADisabledHandlerIgnoresIt) {
    AdHandler& h = Place<AdHandler>("Handler");
    h.SoAdType = types.InterstitialAd;
    h.FullscreenAdAction = FullscreenAdActions::Load;
    h.ActionType = ActionTypes::ViaScript;
    Wire(h.EventFunctions, "acted");
    Activate(h);
    Click(h);
    EXPECT_TRUE(counter->heard.empty()) << "a click is not its trigger";
    // Acts within the call: the count is checked without stepping a frame.
    h.FncPerformAction();
    EXPECT_EQ(counter->heard.size(), 1u);
    h.SetEnabled(false);
    h.FncPerformAction();
    EXPECT_EQ(counter->heard.size(), 1u);

    // Enabled again while the trigger is still ViaScript, so the switch itself adds nothing to the
    // count. Only then does OnDisable become the trigger, for the deactivation below.
    h.SetEnabled(true);
    h.ActionType = ActionTypes::OnDisable;
    h.GetGameObject().SetActive(false);
    EXPECT_EQ(counter->heard.size(), 2u) << "the object going inactive";
    h.GetGameObject().SetActive(true);
    // The object stays active here, so this separates disabling the component from deactivating
    // its object; the count stays at 2.
    h.SetEnabled(false);
    EXPECT_EQ(counter->heard.size(), 2u) << "the component itself switched off";
}

TEST_F(AdHandlersTest, AHandlerCreatedDisabledFetchesTheAdTypesWhenFirstEnabled) {
    AdHandler& h = Place<AdHandler>("Handler");
    // Disabled before the object is activated, so activation alone must not fetch the types. The
    // click afterwards would need them, which is why the log is also checked for exceptions.
    h.SetEnabled(false);
    h.SoAdType = types.RewardedAd;
    h.FullscreenAdAction = FullscreenAdActions::Load;
    Activate(h);
    EXPECT_FALSE(h.SoAdTypes());
    h.SetEnabled(true);
    ASSERT_TRUE(h.SoAdTypes());
    Click(h);
    EXPECT_EQ(Requests(), std::set<std::string>{"FncLoadRewardedAd()"});
    EXPECT_FALSE(log.HasFragment(LogLevel::Error, "Exception in"));
}

TEST_F(AdHandlersTest, ADelayedActionWaitsRealSecondsWhileTheGameIsPausedAndTheFullPageMarkComesAtTheClick) {
    InterstitialAdHandler& h = Place<InterstitialAdHandler>("Handler");
    h.FullscreenAdAction = FullscreenAdActions::Load;
    h.ActionDelay = 2.0f;
    Wire(h.EventFunctions, "acted");
    Activate(h);
    // With game time stopped, a delay measured in game time would never end.
    Time::SetTimeScale(0);
    Click(h);
    EXPECT_TRUE(Access::IsFullpageAdDisplayedRecently(m)) << "marked at the click";
    // The 2 s delay is 16 frames at 8 a second: after 15 frames nothing has happened, and the next
    // one fires the action.
    f.Step(15);
    EXPECT_TRUE(counter->heard.empty());
    f.Step(1);
    EXPECT_EQ(counter->heard.size(), 1u);

    BannerAdHandler& banner = Place<BannerAdHandler>("Banner");
    banner.BannerAction = BannerActions::Load;
    Activate(banner);
    f.Step(90);  // the mark runs out (10 s of game time)
    Time::SetTimeScale(1);
    // With the scale back at 1, 90 frames are 11.25 s of game time, more than the 10 s the mark
    // lasts. At scale 0 game time stands still.
    f.Step(90);
    ASSERT_FALSE(Access::IsFullpageAdDisplayedRecently(m));
    // Drops the interstitial handler's earlier load trace, which would otherwise break the exact
    // comparison below.
    log.Clear();
    Click(banner);
    EXPECT_FALSE(Access::IsFullpageAdDisplayedRecently(m)) << "banners are not full-page";
    EXPECT_EQ(Requests(), std::set<std::string>{"FncLoadBanner()"});
}

TEST_F(AdHandlersTest, RewardedResultsReachOnlyTheAcceptedRequesterAndNotWhileItIsDisabled) {
    // Loaded before the handlers are activated, because a rewarded handler hides itself when no
    // video is available.
    m.FncLoadRewardedAd();
    f.Step(4);
    RewardedAdHandler& first = Place<RewardedAdHandler>("First");
    RewardedAdHandler& second = Place<RewardedAdHandler>("Second");
    for (RewardedAdHandler* h : {&first, &second}) {
        // The object's name goes into the text, so one counter can tell which handler got which
        // result.
        Wire(h->RewardAdCallbackResultFinished, h->GetGameObject().Name() + " finished");
        Wire(h->RewardAdCallbackResultSkipped, h->GetGameObject().Name() + " skipped");
        Wire(h->RewardAdCallbackResultFailed, h->GetGameObject().Name() + " failed");
        Activate(*h);
    }
    // Both in one frame: the first request is accepted, the second refused while it runs.
    Click(first);
    Click(second);
    f.Step(12);
    EXPECT_EQ(counter->heard, std::vector<std::string>{"First finished"});

    counter->heard.clear();
    AdServiceSettings settings;
    // Makes the service end the show as skipped; without the disabling below, "Second skipped"
    // would be the line to expect.
    settings.defaults.shows = {{std::nullopt, AdShowCompletionState::Skipped, 0}};
    f.service.Configure(settings);
    m.FncLoadRewardedAd();
    f.Step(4);
    Click(second);
    // Three frames put the accepted show on screen. The handler is disabled only then, so the
    // result is dropped on arrival and not for want of a request. The nine frames after it
    // complete the same 12 as in the first round.
    f.Step(3);
    second.SetEnabled(false);
    f.Step(9);
    EXPECT_TRUE(counter->heard.empty()) << "a result for a disabled handler is dropped";
}

TEST_F(AdHandlersTest, ANewRewardedHandlerHidesItselfWhileNoVideoIsAvailable) {
    RewardedAdHandler& h = Place<RewardedAdHandler>("Handler");
    // Nothing has been loaded, so activation itself turns the object off again, with no frame
    // stepped in between.
    Activate(h);
    EXPECT_FALSE(h.GetGameObject().ActiveSelf());
}

TEST_F(AdHandlersTest, TheSplashHandlerUsesThePlainInterstitialRequests) {
    InterstitialSplashAdHandler& h = Place<InterstitialSplashAdHandler>("Handler");
    Activate(h);
    Click(h);
    f.Step(1);
    const std::set<std::string> requests = Requests();
    // Checks single entries instead of the whole set, because a show also brings other traces such
    // as the banner hide.
    EXPECT_TRUE(requests.contains("FncShowInterstitialAd()"));
    EXPECT_FALSE(requests.contains("FncShowInterstitialSplashAd()"));
    EXPECT_FALSE(requests.contains("FncLoadInterstitialSplashAd()"));
}

TEST_F(AdHandlersTest, TheNativeHandlerFillsItsSlotsAndItsDestroyOnlyTraces) {
    NativeAdHandler& h = Place<NativeAdHandler>("Handler");
    GameObject* slots = GameObject::Create("Slots");
    h.UiElements.AdImage = slots->AddComponent<RawImage>();
    h.UiElements.AdHeading = GameObject::Create("Heading")->AddComponent<Text>();
    h.UiElements.AdDescription = GameObject::Create("Description")->AddComponent<Text>();
    h.UiElements.AdPrice = GameObject::Create("Price")->AddComponent<Text>();
    h.UiElements.StarsFG = slots->AddComponent<Image>();
    // Called directly while the object is still inactive: filling the slots needs neither
    // activation nor a loaded ad.
    h.UiDataCallback("ad.png", "Heading", "Description", "Free", 2.5f);
    EXPECT_EQ(h.UiElements.AdImage->texture, "ad.png");
    EXPECT_EQ(h.UiElements.AdPrice->text, "Free");
    // A rating of 2.5 fills half the image, as on a scale of five. 0.5 is exact in floating point,
    // so plain equality works.
    EXPECT_EQ(h.UiElements.StarsFG->FillAmount(), 0.5f);

    // Set before activation and the click, so the click runs the destroy action; its trace is the
    // only request expected.
    h.NativeAdAction = NativeAdActions::Destroy;
    Activate(h);
    Click(h);
    EXPECT_EQ(Requests(), std::set<std::string>{"FncDestroyNativeAd()"});
}

}  // namespace
