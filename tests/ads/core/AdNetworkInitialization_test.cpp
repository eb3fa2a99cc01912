/*
 * Checks how the ads manager brings up its networks: the pace of each strategy, the conditions
 * that keep initialisation from running, and the state a success or a failure leaves behind. A
 * test configures the fixture first and steps frames afterwards, because the manager starts in the
 * first frame stepped. The ad service counts the calls it receives, and frames of 0.125 s turn its
 * 0.5 s latency into four steps, from which the expected frame numbers follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/core/AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using VeltoAdScripts::AdsManager;
using Access = VeltoAdScripts::AdsManagerTestAccess;
using Fixture = testsupport::AdNetworkFixture;

namespace {

// The line ends in True because these tests run as a debug build unless one changes that setting.
const std::string kSuccess =
    "---------------------------------------------------------------------- Unity Initialization Success - isDebugBuild:  True";

TEST(AdNetworkInitialization, PerFramePassesOverAdmobThenInitialisesUnityAfterItsLatency) {
    // Opened before the fixture, so that it also records what the manager's creation and start
    // write.
    LogCapture log;
    Fixture f({AdNetworks::Admob, AdNetworks::Unity});
    f.Step();  // start: Admob
    EXPECT_EQ(f.service.InitializeCalls(), 0);
    EXPECT_EQ(Access::SdkIndex(*f.manager), 0);
    f.Step();  // Unity
    EXPECT_EQ(f.service.InitializeCalls(), 1);
    EXPECT_TRUE(Access::IsUnityAdsInitializing(*f.manager));
    f.Step();
    EXPECT_EQ(Access::SdkIndex(*f.manager), 2);
    EXPECT_FALSE(AdsManager::isInitialized());
    // The call was made in the second frame. One frame has passed since, and three more complete
    // the 0.5 s.
    f.Step(3);
    EXPECT_TRUE(AdsManager::isInitialized()) << "0.5 s after the call";
    EXPECT_FALSE(Access::IsUnityAdsInitializing(*f.manager));
    EXPECT_TRUE(log.Has(LogLevel::Info, kSuccess));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Android supported by Advertisement"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Initialize Unity Ads - isDebugBuild:  True"));
    EXPECT_EQ(f.service.GameId(), "1234567");
    EXPECT_TRUE(f.service.TestMode());

    // Later runs stop at the initialised check.
    log.Clear();
    Access::InitializeAdNetworks(*f.manager);
    f.Step(2);
    EXPECT_EQ(f.service.InitializeCalls(), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "InitializeAdNetworks()"));
}

// The SDK's initialise calls made by the end of each frame, from the manager's start on.
TEST(AdNetworkInitialization, EachStrategyPacesTheNetworks) {
    struct Case {
        EnmSDKInitializationMethods strategy;
        std::vector<int> callsByFrame;
    };
    // Sequential resumes on the pass after its one-frame step has ended: two frames a network.
    // TimeBased waits 0.25 s (two frames) between networks.
    const Case cases[] = {
        {EnmSDKInitializationMethods::None, {3, 3, 3, 3}},
        {EnmSDKInitializationMethods::PerFrame, {1, 1, 2, 3, 3}},
        {EnmSDKInitializationMethods::Sequential, {1, 1, 1, 1, 2, 2, 3, 3}},
        {EnmSDKInitializationMethods::TimeBased, {1, 1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        // Three of the four networks are Unity, so the counts end at 3, while Admob takes a turn
        // without a call. Under PerFrame the turns fall in frames 1 to 4, which gives 1, 1, 2, 3.
        Fixture f({AdNetworks::Unity, AdNetworks::Admob, AdNetworks::Unity, AdNetworks::Unity}, c.strategy);
        VeltoAdScripts::SO_AdsManager::Instance()->DelayBeforeInitializingNextSDK = 0.25f;
        {
            AdServiceSettings settings;
            // Ten seconds outlasts the longest run, 8 + 4 frames or 1.5 s, so no success arrives
            // while the calls are being counted.
            settings.initializationSeconds = 10;
            f.service.Configure(settings);
        }
        std::vector<int> calls;
        for (size_t i = 0; i < c.callsByFrame.size(); i++) {
            f.Step();
            calls.push_back(f.service.InitializeCalls());
        }
        EXPECT_EQ(calls, c.callsByFrame) << "strategy " << static_cast<int>(c.strategy);
        f.Step(4);  // the last network's wait
        EXPECT_EQ(f.service.InitializeCalls(), 3);
        // None goes through the networks in one frame and leaves the index at 0; the other
        // strategies leave it one past the last of the four.
        EXPECT_EQ(Access::SdkIndex(*f.manager), c.strategy == EnmSDKInitializationMethods::None ? 0 : 4);
    }
}

TEST(AdNetworkInitialization, APausedGameHoldsTheTimeBasedChain) {
    Fixture f({AdNetworks::Unity, AdNetworks::Unity}, EnmSDKInitializationMethods::TimeBased);
    VeltoAdScripts::SO_AdsManager::Instance()->DelayBeforeInitializingNextSDK = 0.25f;
    f.Step();
    // At scale 0, ten frames add 1.25 s of real time and no game time, so the 0.5 s latency can
    // end while the 0.25 s wait between networks cannot.
    Time::SetTimeScale(0);
    f.Step(10);
    EXPECT_EQ(f.service.InitializeCalls(), 1);
    EXPECT_TRUE(AdsManager::isInitialized()) << "the first network's latency runs in real time";
    Time::SetTimeScale(1);
    // A single frame is enough here, so the wait was held by the pause and not begun again: a
    // fresh 0.25 s would take two.
    f.Step(1);
    EXPECT_EQ(f.service.InitializeCalls(), 2);
}

TEST(AdNetworkInitialization, AdsOffOrOfflineHandTheSplashOverToTheMenuAfterTwoSeconds) {
    struct Case {
        bool adsOn, online, showAppOpenAd, handsOver;
    };
    // Offline, ShowAppOpenAd decides between handing over and staying on the splash; with ads
    // switched off it makes no difference.
    const Case cases[] = {
        {false, true, true, true},
        {false, false, false, true},  // the switch comes first
        {true, false, true, true},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        Access::SetAllowAds(*f.manager, c.adsOn);
        f.manager->ShowAppOpenAd = c.showAppOpenAd;
        if (!c.online) Application::Settings().internetReachability = NetworkReachability::NotReachable;
        // The splash must still be active after 16 frames and gone after the next one, which pins
        // the delay from both sides.
        f.Step(16);  // 2.0 s after the start
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
        f.Step();
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.handsOver ? 1 : 0)
            << "ads " << c.adsOn << " online " << c.online << " app open " << c.showAppOpenAd;
        EXPECT_EQ(f.service.InitializeCalls(), 0);
        EXPECT_EQ(f.engine.GlobalScheduler().Count(), 0u) << "nothing else scheduled, no retry";
    }
}

TEST(AdNetworkInitialization, DebugBuildsFillEmptyPlacementsWithTestNamesReleaseBuildsDoNot) {
    for (bool debug : {true, false}) {
        Fixture f;
        Application::Settings().isDebugBuild = debug;
        // Cleared before the first step, because the start fills the gaps. The third name is set
        // to show that a configured placement is left alone.
        f.manager->ClsUnity.BannerAdPlacement.clear();
        f.manager->ClsUnity.InterstitialAdPlacement.clear();
        f.manager->ClsUnity.RewardedAdPlacement = "Mine";
        f.Step();
        const ClassUnity& unity = f.manager->ClsUnity;
        EXPECT_EQ(unity.BannerAdPlacement, debug ? "Android_Banner" : "") << debug;
        EXPECT_EQ(unity.InterstitialAdPlacement, debug ? "Android_Interstitial" : "") << debug;
        EXPECT_EQ(unity.RewardedAdPlacement, "Mine");
        EXPECT_EQ(f.service.TestMode(), debug);
    }
}

TEST(AdNetworkInitialization, AutomaticLoadsNeedTheInterstitialSwitch) {
    struct Case {
        bool interstitial, rewarded;
        int interstitialLoads, rewardedLoads;
    };
    // The rewarded switch alone loads nothing; with both on, each placement is loaded exactly
    // once.
    const Case cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}};
    for (const Case& c : cases) {
        Fixture f;
        f.manager->AutoLoadInterstitialAdsAtInitialize = c.interstitial;
        f.manager->AutoLoadRewardedAdAtInitialize = c.rewarded;
        f.StartInitialised();
        EXPECT_EQ(f.service.LoadCalls("Interstitial_Android"), c.interstitialLoads) << c.interstitial << c.rewarded;
        EXPECT_EQ(f.service.LoadCalls("Rewarded_Android"), c.rewardedLoads) << c.interstitial << c.rewarded;
    }
}

TEST(AdNetworkInitialization, AFailureIsLoggedAndLeavesTheNetworkInitialising) {
    LogCapture log;
    Fixture f;
    {
        AdServiceSettings settings;
        // The service reports this result when the latency ends, so it is configured before the
        // manager's start makes the call.
        settings.initializationError = AdInitializationError::InternalError;
        settings.initializationMessage = "down";
        f.service.Configure(settings);
    }
    f.StartInitialised();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Init Failed: [INTERNAL_ERROR]: down"));
    EXPECT_FALSE(AdsManager::isInitialized());
    EXPECT_TRUE(Access::IsUnityAdsInitializing(*f.manager));
    EXPECT_EQ(f.engine.GlobalScheduler().Count(), 0u) << "no retry";

    // The PerFrame chain has reached the end of the list: a new run initialises nothing.
    Access::InitializeAdNetworks(*f.manager);
    f.Step(5);
    EXPECT_EQ(f.service.InitializeCalls(), 1);
}

TEST(AdNetworkInitialization, WithoutTheRulesAssetTheEntryLogsItsGuard) {
    LogCapture log;
    Fixture f;
    // Both places are cleared, since the root's reference would let Instance() find the asset
    // again. This waits until the fixture is built, because its constructor sets the strategy
    // through the same asset.
    VeltoAdScripts::SO_AdsManager::instance = nullptr;
    f.resources.root->SoAdsManager = nullptr;
    f.Step();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in InitializeAdNetworks()"));
    EXPECT_EQ(f.service.InitializeCalls(), 0);
}

TEST(AdNetworkInitialization, CallbacksFromAWorkerThreadChangeStateOnTheMainThread) {
    Fixture f;
    {
        AdServiceSettings settings;
        settings.callbackThread = AdServiceSettings::CallbackThread::Worker;
        f.service.Configure(settings);
    }
    // The automatic load follows a success, so its count shows that the queued callback ran to its
    // end, and only once.
    f.manager->AutoLoadInterstitialAdsAtInitialize = true;
    f.StartInitialised();
    // The success arrived on the worker, was queued, and ran in the manager's update.
    EXPECT_TRUE(AdsManager::isInitialized());
    EXPECT_EQ(f.service.LoadCalls("Interstitial_Android"), 1) << "the automatic load was made on the main thread";
}

}  // namespace
