#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/ads/core/AdNetworkFixture.h"

namespace testsupport {

inline constexpr const char* kInterstitial = "Interstitial_Android";
inline constexpr const char* kRewarded = "Rewarded_Android";

// The ads manager of an AdNetworkFixture, started and initialised (Unity) before each test, with
// the log captured; after each test the game's time scale, the audio pause and the network's
// reachability are put back, whatever the test left them at. Tests that configure the ad service
// first do so in their own SetUp before calling this one's.
template <class Base = ::testing::Test>
struct StartedManagerTest : Base {
    AdNetworkFixture f;
    VeltoAdScripts::AdsManager& m = *f.manager;
    engine::LogCapture log;

    void SetUp() override { f.StartInitialised(); }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::AudioListener::SetPause(false);
        engine::Application::Settings().internetReachability =
            engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    void Configure(engine::AdServiceSettings settings) { f.service.Configure(std::move(settings)); }
    void LoadInterstitial() {
        m.FncLoadInterstitialAd();
        f.Step(4);
    }
    void LoadRewarded() {
        m.FncLoadRewardedAd();
        f.Step(4);
        ASSERT_TRUE(m.FncCheckRewardedAdAvailable());
    }
};

}  // namespace testsupport
