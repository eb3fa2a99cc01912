/*
 * Checks how the ads manager turns the network's callbacks into readiness flags, reward slots and
 * log lines. The tests call the manager's own load and show steps through AdsManagerTestAccess,
 * passing by the public requests, and then step frames so that the scripted service answers. A
 * load is answered after 4 frames and a show ends 8 frames after it starts, which is where the
 * frame counts come from. Some tests call the manager's callbacks directly to deliver what the
 * service would not send. Scripts have to be configured before the load or show they are meant
 * for.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/core/AdsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using VeltoAdScripts::AdsManager;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

constexpr const char* kInterstitial = "Interstitial_Android";
constexpr const char* kRewarded = "Rewarded_Android";

// The manager reference comes from the fixture, so f must be declared first. SetUp completes the
// initialisation, so a test that needs a script in place before that cannot use this class.
struct AdSdkAdapterTest : ::testing::Test {
    testsupport::AdNetworkFixture f;
    AdsManager& m = *f.manager;
    void SetUp() override { f.StartInitialised(); }
    // Asks for a load and steps through its latency of 0.5 s (4 x 0.125), so on return the load
    // has been answered, with an ad or with a failure.
    void Load(void (*load)(AdsManager&)) {
        load(m);
        f.Step(4);
    }
};

TEST_F(AdSdkAdapterTest, TwoInterstitialRequestsMakeOneLoadAndReadinessWaitsForIt) {
    Access::LoadUnityInterstitialAd(m);
    // The second request finds the first still loading and must not reach the service.
    Access::LoadUnityInterstitialAd(m);
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 1);
    EXPECT_TRUE(Access::Flags(m).interstitialLoading);
    // Three frames are 0.375 s, short of the 0.5 s latency; the fourth brings the answer and swaps
    // the loading flag for the ready flag.
    f.Step(3);
    EXPECT_FALSE(Access::Flags(m).interstitialReady);
    f.Step(1);
    EXPECT_TRUE(Access::Flags(m).interstitialReady);
    EXPECT_FALSE(Access::Flags(m).interstitialLoading);
}

TEST_F(AdSdkAdapterTest, LoadFailuresClearThePlacementsFlagsAndAreLogged) {
    LogCapture log;
    AdServiceSettings settings;
    // The script is set on the defaults, so it applies to both placements used here without naming
    // them.
    settings.defaults.loads = {{AdLoadError::NoFill}};
    f.service.Configure(settings);
    Load(Access::LoadUnityInterstitialAd);
    Load(Access::LoadUnityRewardedAd);
    // Value-initialised, so every flag is false; comparing whole structs also catches a loading
    // flag left behind.
    const Access::Readiness none{};
    EXPECT_EQ(Access::Flags(m), none);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Load Failed: [NO_FILL:Interstitial_Android] No fill for placement Interstitial_Android"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "LoadUnityRewardedAd().isUnityRewardedAdLoading:  False"));

    // Nothing is retried; the next request loads again.
    Load(Access::LoadUnityInterstitialAd);
    // The failed load and this request make two; a retry by the manager would have raised the
    // count.
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 2);
}

TEST_F(AdSdkAdapterTest, ALoadFailureTakesDownAnOverlayThatIsUpAndLeavesTheGamesOwnPauseAlone) {
    AdServiceSettings settings;
    settings.defaults.loads = {{AdLoadError::NoFill}};
    f.service.Configure(settings);

    // The game froze itself (a failure screen); a background load fails with no overlay up.
    Time::SetTimeScale(0);
    Load(Access::LoadUnityInterstitialAd);
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // Under an overlay the failure ends it and the game goes on at its earlier scale.
    Time::SetTimeScale(0.5f);
    // The overlay remembers the scale of 0.5 and sets 0. The failure must bring back 0.5, not the
    // normal 1.
    Access::ShowLoadingUi(m);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // This relies on the second load failing too, so the one scripted answer has to serve again.
    Load(Access::LoadUnityInterstitialAd);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    // The scale is global and this test class has no TearDown to restore it.
    Time::SetTimeScale(1);
}

TEST_F(AdSdkAdapterTest, ARewardedRequestWithOnlyOneLoadingFlagLoadsAgain) {
    // Two flags guard a rewarded load, and a request is held back when both are set. With one set
    // the first request goes through and sets the other, so the second is held back and the count
    // stays at 1.
    Access::SetRewardedLoadingOnly(m);
    Access::LoadUnityRewardedAd(m);
    EXPECT_EQ(f.service.LoadCalls(kRewarded), 1);
    Access::LoadUnityRewardedAd(m);
    EXPECT_EQ(f.service.LoadCalls(kRewarded), 1) << "both flags set now";
}

TEST_F(AdSdkAdapterTest, ARewardedAdWatchedToTheEndRewardsOnceAndClearsTheSlot) {
    Load(Access::LoadUnityRewardedAd);
    ASSERT_TRUE(Access::Flags(m).rewardedReady);
    std::vector<AdShowResults> rewards;
    m.DlgRewardPlayer = [&](AdShowResults r) { rewards.push_back(r); };
    Access::ShowUnityRewardedAd(m);
    // Eight frames for the show and one to spare.
    f.Step(9);
    EXPECT_EQ(rewards, std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_FALSE(m.DlgRewardPlayer);
    EXPECT_TRUE(Access::Flags(m).rewardedFinished);
    EXPECT_FALSE(Access::Flags(m).rewardedReady);

    // Delivers the completion again by hand. The slot was emptied when the reward was paid, so
    // there is nothing left to call.
    m.OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
    EXPECT_EQ(rewards.size(), 1u) << "a second completion calls nothing";
}

TEST_F(AdSdkAdapterTest, SkippedOrUndeterminedRewardedShowsTellTheSlotOnceAndPayNothing) {
    const std::pair<AdShowCompletionState, AdShowResults> cases[] = {
        {AdShowCompletionState::Skipped, AdShowResults::Skipped},
        {AdShowCompletionState::Unknown, AdShowResults::Failed},
    };
    for (const auto& [state, expected] : cases) {
        AdServiceSettings settings;
        // The empty first value means no show error, so the ad runs and ends in the given state.
        settings.placements[kRewarded].shows = {{std::nullopt, state, 0}};
        f.service.Configure(settings);
        // The show uses up the readiness and empties the slot, so both are set up again in every
        // pass.
        Load(Access::LoadUnityRewardedAd);
        std::vector<AdShowResults> results;
        m.DlgRewardPlayer = [&](AdShowResults r) { results.push_back(r); };
        Access::ShowUnityRewardedAd(m);
        f.Step(9);
        EXPECT_EQ(results, std::vector<AdShowResults>{expected});
        EXPECT_FALSE(m.DlgRewardPlayer);
        EXPECT_FALSE(Access::Flags(m).rewardedFinished);
        EXPECT_FALSE(Access::Flags(m).rewardedReady);
    }
}

TEST_F(AdSdkAdapterTest, AShowFailureDropsRewardedReadinessOnlyAndRewardsNothing) {
    LogCapture log;
    Load(Access::LoadUnityRewardedAd);
    Load(Access::LoadUnityInterstitialAd);
    int rewards = 0;
    m.DlgInterstitialRewardPlayer = [&] { rewards++; };
    // Configured after both loads, so these are filled as usual and the scripted error hits the
    // show alone.
    AdServiceSettings settings;
    settings.placements[kInterstitial].shows = {{AdShowError::VideoPlayerError}};
    f.service.Configure(settings);
    Access::ShowUnityInterstitialAd(m);
    // A show that cannot start reports at once; there are no 8 frames of playing to wait for.
    f.Step(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "OnUnityAdsShowFailure: [VIDEO_PLAYER_ERROR]: Placement Interstitial_Android could not be shown"));
    EXPECT_FALSE(Access::Flags(m).rewardedReady);
    EXPECT_TRUE(Access::Flags(m).interstitialReady);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdSdkAdapterTest, AnInterstitialClosingCallsItsSlotOnceAndReloadsOnlyWhenAsked) {
    for (bool autoReload : {false, true}) {
        m.AutoReloadFullscreenAds = autoReload;
        // The service's count runs on through both passes, so each pass is measured from its own
        // start.
        const int loadsBefore = f.service.LoadCalls(kInterstitial);
        Load(Access::LoadUnityInterstitialAd);
        int closed = 0;
        m.DlgInterstitialRewardPlayer = [&] { closed++; };
        Access::ShowUnityInterstitialAd(m);
        f.Step(9);
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(m.DlgInterstitialRewardPlayer);
        // The test's own load counts in both passes, even though the ready flag is still set from
        // the first one: readiness does not hold back a load. The second comes from the closing ad
        // when reloading is on.
        EXPECT_EQ(f.service.LoadCalls(kInterstitial), loadsBefore + (autoReload ? 2 : 1)) << autoReload;
        // Without a reload the flag stays set though the SDK's ad is used up.
        if (!autoReload) {
            EXPECT_TRUE(Access::Flags(m).interstitialReady);
        }
        // Lets the reload be answered before the pass ends.
        f.Step(4);
    }
}

TEST_F(AdSdkAdapterTest, CallbacksForOtherPlacementsOnlyLog) {
    LogCapture log;
    const Access::Readiness before = Access::Flags(m);
    m.OnUnityAdsAdLoaded("Somewhere_Else");
    m.OnUnityAdsShowClick("Somewhere_Else");
    EXPECT_EQ(Access::Flags(m), before);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Load Success: Somewhere_Else"));
    // No show has been started, hence show 0.
    EXPECT_TRUE(log.Has(LogLevel::Info, "Ignored OnUnityAdsShowClick (Somewhere_Else) for show 0: it names no show"));
}

TEST(AdSdkAdapterThreads, RewardsFromWorkerThreadCallbacksArriveOnTheMainThread) {
    testsupport::AdNetworkFixture f;
    {
        // The worker thread is chosen before StartInitialised, so that the initialisation's
        // callback comes from it as well.
        AdServiceSettings settings;
        settings.callbackThread = AdServiceSettings::CallbackThread::Worker;
        f.service.Configure(settings);
    }
    f.StartInitialised();
    Access::LoadUnityRewardedAd(*f.manager);
    f.Step(4);
    // Recording the calling thread's id checks two things in one comparison: the slot is called
    // once, and on the thread that steps the engine.
    std::vector<std::thread::id> rewardedOn;
    f.manager->DlgRewardPlayer = [&](AdShowResults) { rewardedOn.push_back(std::this_thread::get_id()); };
    Access::ShowUnityRewardedAd(*f.manager);
    f.Step(9);
    EXPECT_EQ(rewardedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
