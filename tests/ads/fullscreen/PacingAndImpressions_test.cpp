// Pacing and caps of full-screen shows (the ads settings asset's FullscreenPacing, overridden by
// the remote-configuration record) and the analytics impression each started show raises.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ads/core/AdInspector.h"
#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/SO_Firebase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "tests/ads/fullscreen/StartedManagerTest.h"

using namespace engine;
using namespace VeltoAdScripts;

namespace {

struct PacingTest : testsupport::StartedManagerTest<> {
    SO_AdsManager& rules = *SO_AdsManager::Instance();

    // A rewarded show asked for with a slot recording its result, given the time to load, show and
    // complete (1 s of show); returns the results the slot got.
    std::vector<AdShowResults> WatchRewarded() {
        std::vector<AdShowResults> results;
        m.FncLoadRewardedAd();
        f.Step(5);
        m.DlgRewardPlayer = [&results](AdShowResults r) { results.push_back(r); };
        m.FncShowRewardedAd();
        f.Step(14);
        return results;
    }
    int Impressions() const {
        int n = 0;
        for (const auto& e : VeltoScripts::FirebaseManager::LoggedEvents()) n += e.name == "ad_impression";
        return n;
    }
};

TEST_F(PacingTest, ASecondVideoTooSoonIsRefusedWithItsReasonAndPaysFailedThenShowsOnceTheTimeHasPassed) {
    rules.FullscreenPacing.Rewarded.MinSecondsBetweenShows = 5.0f;
    ASSERT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Finished});
    // 19 frames of 0.125 s since the first show started: 1.75 s ago, so 3.25 s are left.
    EXPECT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Failed});
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, "Rewarded refused by pacing: "));
    EXPECT_TRUE(log.HasFragment(LogLevel::Info, " s left of the 5 s between shows."));
    EXPECT_EQ(f.service.ShowCalls("Rewarded_Android"), 1);
    const auto& inspected = AdInspector::Take().adTypes[3];
    ASSERT_EQ(inspected.type, "Rewarded");
    EXPECT_GT(inspected.cooldownLeft, 0.0f);
    EXPECT_FALSE(inspected.allowed);
    EXPECT_EQ(inspected.showsThisSession, 1);

    f.Step(24);  // past the five seconds
    EXPECT_EQ(AdInspector::Take().adTypes[3].cooldownLeft, 0.0f);
    EXPECT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_EQ(f.service.ShowCalls("Rewarded_Android"), 2);
}

TEST_F(PacingTest, TheSessionCapRefusesTheShowAfterItsLastAndAnArmedSceneChangeStillHappens) {
    rules.FullscreenPacing.Interstitial.MaxShowsPerSession = 1;
    for (int i = 0; i < 2; i++) {
        m.FncLoadInterstitialAd();
        f.Step(5);
        m.FncShowInterstitialAd();
        f.Step(14);
    }
    EXPECT_EQ(f.service.ShowCalls("Interstitial_Android"), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial refused by pacing: the session's cap of 1 shows is reached."));
    // The player behind a button that changes scene after the ad is not held back by the cap.
    m.FncLoadSceneAfterAd(1, 1.0f, 1);
    m.FncShowInterstitialAd();
    f.Step(20);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(PacingTest, TheRemoteRecordOverridesTheAssetFieldByField) {
    auto remote = std::make_shared<VeltoScripts::SO_Firebase>();
    Resources::Add("SO_Firebase", remote);
    rules.FullscreenPacing.Rewarded.MinSecondsBetweenShows = 60.0f;
    rules.FullscreenPacing.Rewarded.MaxShowsPerSession = 0;
    // The record lets shows follow at once but allows two in the session; the asset's values
    // stand where the record leaves its fields negative (the interstitial's).
    remote->DB.Pacing.RewardedMinSecondsBetweenShows = 0;
    remote->DB.Pacing.RewardedMaxShowsPerSession = 2;
    rules.FullscreenPacing.Interstitial.MaxShowsPerSession = 7;
    const ClsFullscreenPacing effective = rules.Pacing();
    EXPECT_FLOAT_EQ(effective.Rewarded.MinSecondsBetweenShows, 0.0f);
    EXPECT_EQ(effective.Rewarded.MaxShowsPerSession, 2);
    EXPECT_EQ(effective.Interstitial.MaxShowsPerSession, 7);

    EXPECT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_EQ(WatchRewarded(), std::vector<AdShowResults>{AdShowResults::Failed});
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded refused by pacing: the session's cap of 2 shows is reached."));
}

TEST_F(PacingTest, EachStartedShowRaisesOneImpressionWithItsNetworkTypePlacementAndTestValue) {
    rules.TestImpressionRevenue.Rewarded = 0.5f;
    WatchRewarded();
    ASSERT_EQ(Impressions(), 1);
    const auto& e = VeltoScripts::FirebaseManager::LoggedEvents().back();
    using Params = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(e.parameters, (Params{{"ad_network", "Unity"},
                                     {"ad_format", "Rewarded"},
                                     {"ad_unit", "Rewarded_Android"},
                                     {"value", "0.5"},
                                     {"currency", "USD"}}));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Velto:  Event ad_impression: ad_network=Unity, ad_format=Rewarded, "
                                        "ad_unit=Rewarded_Android, value=0.5, currency=USD"));

    // A show the network cannot start raises none; an interstitial raises its own.
    f.service.Configure(AdServiceSettings::FromJson(
        nlohmann::json::parse(R"({"placements": {"Rewarded_Android": {"show": "VIDEO_PLAYER_ERROR"}}})")));
    WatchRewarded();
    EXPECT_EQ(Impressions(), 1);
    m.FncLoadInterstitialAd();
    f.Step(5);
    m.FncShowInterstitialAd();
    f.Step(14);
    ASSERT_EQ(Impressions(), 2);
    EXPECT_EQ(VeltoScripts::FirebaseManager::LoggedEvents().back().parameters[1].second, "Interstitial");
    EXPECT_EQ(VeltoScripts::FirebaseManager::LoggedEvents().back().parameters[3].second, "0.01");
}

}  // namespace
