// The scene change after an ad: armed by a requester, scheduled right before an interstitial
// shows, retried a limited number of times when none can be had, and made without an ad when the
// request is refused.
#include <gtest/gtest.h>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/ads/fullscreen/StartedManagerTest.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

constexpr int kFramesPerSecond = 8;

// In the splash scene (0), the change armed for the menu (1).
struct SceneAfterAdTest : testsupport::StartedManagerTest<> {
    static int Scene() { return SceneManager::GetActiveScene().buildIndex; }
    // Frames until the active scene is no longer the splash, at most limit.
    int FramesUntilTheSceneChanges(int limit) {
        for (int frame = 1; frame <= limit; frame++) {
            f.Step(1);
            if (Scene() != 0) return frame;
        }
        return -1;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.text == line;
        return n;
    }
};

TEST_F(SceneAfterAdTest, AReadyInterstitialSchedulesTheChangeWhichRunsASecondAfterTheAdCloses) {
    m.FncLoadInterstitialAd();
    f.Step(4);
    m.FncLoadSceneAfterAd(1);
    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "AdDisplayedSoLoadNextScene().Loading scene:  1"));
    EXPECT_FALSE(Access::IsLoadSceneAfterAdDisplay(m));
    // The ad shows for a second of real time with the game paused, then a second of game time.
    const int frames = FramesUntilTheSceneChanges(40);
    EXPECT_GE(frames, 2 * kFramesPerSecond);
    EXPECT_LE(frames, 2 * kFramesPerSecond + 3);
    EXPECT_EQ(Scene(), 1);
}

TEST(SceneAfterAdRetries, WithNoAdTheRequestIsRepeatedOncePerAttemptThenTheSceneChangesWithoutOne) {
    struct Case {
        int attempts;
        int requests;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.attempts);
        testsupport::AdNetworkFixture g;
        g.StartInitialised();
        LogCapture lines;
        AdsManager& manager = *g.manager;
        manager.FncLoadSceneAfterAd(1, 5.0f, c.attempts);
        manager.FncShowInterstitialAd();
        int frames = 0;
        while (SceneManager::GetActiveScene().buildIndex == 0 && frames < 200) {
            g.Step(1);
            frames++;
        }
        int requests = 0;
        for (const LogLine& l : lines.Lines()) requests += l.text == "FncShowInterstitialAd()";
        EXPECT_EQ(requests, c.requests);
        // Each retry waits 5 s of game time; the change comes 1 s after the last request.
        const int expected = c.attempts * 5 * kFramesPerSecond + kFramesPerSecond;
        EXPECT_GE(frames, expected);
        EXPECT_LE(frames, expected + 2 * c.attempts + 4);
        EXPECT_EQ(g.service.ShowCalls("Interstitial_Android"), 0);
    }
}

TEST_F(SceneAfterAdTest, ARefusedRequestStillChangesSceneASecondLater) {
    Application::Settings().internetReachability = NetworkReachability::NotReachable;
    m.FncLoadSceneAfterAd(1, 5.0f, 3);
    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "No internet."));
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    const int frames = FramesUntilTheSceneChanges(40);
    EXPECT_GE(frames, kFramesPerSecond);
    EXPECT_LE(frames, kFramesPerSecond + 3);
}

TEST_F(SceneAfterAdTest, ARewardedAdLeavesTheChangeArmedAndTheTargetSceneKeepsItArmed) {
    m.FncLoadRewardedAd();
    f.Step(4);
    m.FncLoadSceneAfterAd(1);
    m.FncShowRewardedAd();
    f.Step(3 * kFramesPerSecond);
    EXPECT_EQ(Scene(), 0);
    EXPECT_TRUE(Access::IsLoadSceneAfterAdDisplay(m));

    // Already in the target scene: nothing loads, the change stays armed.
    m.FncLoadSceneAfterAd(0, 5.0f, 0);
    m.FncShowInterstitialAd();
    f.Step(3 * kFramesPerSecond);
    EXPECT_EQ(Scene(), 0);
    EXPECT_TRUE(Access::IsLoadSceneAfterAdDisplay(m));
}

TEST_F(SceneAfterAdTest, TheMenuFromTheSplashOnlyFromTheSplash) {
    Access::LoadSceneMainMenu(m, 1.0f);
    EXPECT_GT(FramesUntilTheSceneChanges(20), 0);
    EXPECT_EQ(Scene(), 1);
    Access::LoadSceneMainMenu(m, 1.0f);
    f.Step(20);
    EXPECT_EQ(Scene(), 1);
}

// Found by the ad-flow simulator: the second after an ad ran out in the very pass that handed
// the next ad to the SDK, and the scene loaded under that ad. Requests a frame or two around that
// pass: the scene never changes under the second ad, and changes a second after it.
TEST(SceneAfterAdUnderTheNextAd, TheChangeWaitsForTheAdOnScreenAndComesASecondAfterIt) {
    for (int offset = 5; offset <= 9; offset++) {
        SCOPED_TRACE(offset);
        testsupport::AdNetworkFixture f;
        f.StartInitialised();
        AdsManager& m = *f.manager;
        m.FncLoadInterstitialAd();
        f.Step(4);
        m.FncLoadSceneAfterAd(1);
        m.FncShowInterstitialAd();
        f.Step(3);
        ASSERT_TRUE(f.service.IsShowingFullscreen());
        while (f.service.IsShowingFullscreen()) f.Step(1);
        Access::LoadUnityInterstitialAd(m);  // the next ad, ready in 4 frames
        f.Step(offset);
        m.FncShowInterstitialAd();
        // (An ad that starts in the frame the new scene loads is shown in the new scene.)
        bool underTheAd = false;
        for (int frame = 0; frame < 6 * kFramesPerSecond && SceneManager::GetActiveScene().buildIndex == 0; frame++) {
            const bool showingBefore = f.service.IsShowingFullscreen();
            f.Step(1);
            underTheAd = showingBefore && f.service.IsShowingFullscreen() && SceneManager::GetActiveScene().buildIndex != 0;
        }
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
        EXPECT_FALSE(underTheAd) << "the scene changed under the second ad";
        Time::SetTimeScale(1.0f);
    }
}

}  // namespace
