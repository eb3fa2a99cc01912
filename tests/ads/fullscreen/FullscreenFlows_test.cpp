// The ads manager's full-screen flows through the test-mode SDK: show steps, the load-then-show
// replay, the deadlines of loads and shows, one full-screen ad at a time, and the overlay's pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "tests/ads/fullscreen/StartedManagerTest.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

using testsupport::kInterstitial;
using testsupport::kRewarded;

// A started manager (Unity initialised) with frames of 0.125 s: loads answer in 4 frames, a shown
// ad closes 8 frames after it starts.
struct FullscreenFlowsTest : testsupport::StartedManagerTest<> {
    // Matches Info lines only; timeouts are logged as errors and have to be looked up in log
    // directly.
    bool Has(const std::string& line) const { return log.Has(LogLevel::Info, line); }
};

TEST_F(FullscreenFlowsTest, AReadyInterstitialShowsBehindTheOverlayAndTheGameResumesWhenItCloses) {
    LoadInterstitial();
    int closed = 0;
    m.DlgInterstitialRewardPlayer = [&] { closed++; };
    // A scale other than 1 shows that closing the ad restores the earlier value and not a fixed
    // one.
    Time::SetTimeScale(0.5f);
    // Admob stands first but has no ad to show, so the choice falls through to Unity.
    m.FncShowInterstitialAd(std::vector<AdNetworks>{AdNetworks::Admob, AdNetworks::Unity});
    EXPECT_FALSE(Access::IsLoadingUiOn(m)) << "the show step waits one frame";
    f.Step(1);
    EXPECT_TRUE(Has("FncShowInterstitialAd().Ads not loaded."));
    EXPECT_TRUE(Has("dlgShowInterstitialAd == ShowUnityInterstitial"));
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(f.service.ShowCalls(kInterstitial), 1);
    f.Step(9);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    // The networks asked for are kept in their order after the ad has closed.
    EXPECT_EQ(Access::AdNetworksToRecallAd(m), (std::vector<AdNetworks>{AdNetworks::Admob, AdNetworks::Unity}));
}

TEST_F(FullscreenFlowsTest, AnInterstitialNotReadyLoadsAndShowsByItselfOnceLoadedAndASecondRequestWaitsForIt) {
    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_TRUE(Has("FncShowInterstitialAd().dlgShowInterstitialAd == null"));
    // No request was pending and no load was running, so this request starts the load and stays
    // pending.
    EXPECT_TRUE(Has("FncShowInterstitialAd().dlgLoadAndShowInterstitialAd == null | isInterstitialAdLoading = False"));
    EXPECT_FALSE(Access::IsLoadingUiOn(m)) << "on and off in the same step";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 1);

    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 1) << "no second load";
    // The first flag is the interstitial request and the second the splash one. The second request
    // joined the first instead of adding a load.
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{true, false, false}));

    // The load was asked for in the first frame and the second request took another, so three more
    // complete its 4 frames.
    f.Step(3);  // loaded: the replay asks for the show, which runs a frame later
    EXPECT_TRUE(Has("InterstitialAdLoadedNowShowIt().dlgLoadAndShowInterstitialAd:  FncShowInterstitialAd"));
    // The request is cleared as it is replayed, so one load cannot lead to two shows.
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{false, false, false}));
    f.Step(1);
    EXPECT_EQ(f.service.ShowCalls(kInterstitial), 1);
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
}

TEST_F(FullscreenFlowsTest, AFailedLoadDropsThePendingRequestsSoThatTheNextRequestLoadsAgain) {
    AdServiceSettings settings;
    // The first load is refused; the empty second entry is an ordinary fill.
    settings.placements[kInterstitial].loads = {{AdLoadError::NoFill}, {}};
    Configure(settings);
    m.FncShowInterstitialSplashAd();
    f.Step(1);
    EXPECT_TRUE(Has("dlgLoadAndShowInterstitialSplashAd == null | isInterstitialSplashAdLoading = False"));
    m.FncShowInterstitialAd();
    f.Step(1);
    // Both kinds of request wait on the same placement's load, which the splash request started a
    // frame earlier.
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{true, true, false}));
    f.Step(3);  // no fill
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{false, false, false}));

    m.FncShowInterstitialSplashAd();
    f.Step(1);
    m.FncShowInterstitialAd();
    f.Step(1);
    // One load for each round, although each round made two requests.
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 2);
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{true, true, false}));
    // Three frames complete the load and the fourth runs the replayed show step. Two requests were
    // pending, but one ad is shown.
    f.Step(4);
    EXPECT_EQ(f.service.ShowCalls(kInterstitial), 1) << "the interstitial request is replayed";
}

TEST_F(FullscreenFlowsTest, ARewardedRequestWhoseLoadFailsHearsFailedOnceAndTheOverlayStaysDown) {
    AdServiceSettings settings;
    settings.placements[kRewarded].loads = {{AdLoadError::NoFill}};
    Configure(settings);
    std::vector<AdShowResults> results;
    m.DlgRewardPlayer = [&](AdShowResults r) { results.push_back(r); };
    m.FncShowRewardedAd();
    // One frame for the show step, which starts the load, and 4 for its answer.
    f.Step(5);
    // The slot hears of the failed load although no show was ever started, so whoever asked is not
    // left waiting.
    EXPECT_EQ(results, std::vector<AdShowResults>{AdShowResults::Failed});
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{false, false, false}));
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(FullscreenFlowsTest, ALoadWithoutAnAnswerTimesOutAsAFailedLoad) {
    // The deadline of 2 s is 16 frames, while the scripted load would take 40, so the deadline
    // comes first.
    m.LoadTimeoutSeconds = 2.0f;
    AdServiceSettings settings;
    settings.loadSeconds = 5.0f;
    Configure(settings);
    m.FncShowInterstitialAd();
    f.Step(1);
    ASSERT_EQ(Access::PendingRequests(m), (Access::Pending{true, false, false}));
    // Fifteen frames after the request are 1.875 s, just inside the deadline.
    f.Step(15);
    EXPECT_TRUE(Access::Flags(m).interstitialLoading);
    f.Step(1);  // 2 s after the load was asked for
    EXPECT_TRUE(log.Has(LogLevel::Error, "Load Failed: [TIMEOUT:Interstitial_Android] No answer within 2 seconds"));
    EXPECT_FALSE(Access::Flags(m).interstitialLoading);
    EXPECT_EQ(Access::PendingRequests(m), (Access::Pending{false, false, false}));

    // The next request loads again instead of waiting for the lost one.
    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_EQ(f.service.LoadCalls(kInterstitial), 2);
}

// The show is scripted to last 5 s, 40 frames, against a deadline of 2 s, 16 frames. The manager
// gives up first and the service's own completion arrives later.
TEST_F(FullscreenFlowsTest, AShowWithoutAnEndTimesOutAsAFailedShowAndItsLateCompletionPaysNobody) {
    m.ShowTimeoutSeconds = 2.0f;
    AdServiceSettings settings;
    settings.showSeconds = 5.0f;
    Configure(settings);
    LoadRewarded();
    std::vector<AdShowResults> results;
    m.DlgRewardPlayer = [&](AdShowResults r) { results.push_back(r); };
    m.FncShowRewardedAd();
    // The show step waits one frame, so the show has certainly been asked for after two.
    f.Step(2);
    ASSERT_EQ(f.service.ShowCalls(kRewarded), 1);
    f.Step(16);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Show timed out: Rewarded_Android"));
    EXPECT_EQ(results, std::vector<AdShowResults>{AdShowResults::Failed});
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_FALSE(Access::IsFullpageAdOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // The failure emptied the slot. A new one is put in to stand for the next requester, which the
    // old show's completion must not reach.
    m.DlgRewardPlayer = [&](AdShowResults r) { results.push_back(r); };
    // 2 + 16 + 24 are 42 frames since the request, past the 40 that the show lasts.
    f.Step(24);  // the SDK's completion comes at last
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(m.DlgRewardPlayer) << "the next requester's slot is untouched";
}

// Both ads are loaded, so the second request can be refused for no other reason than the ad
// already showing.
TEST_F(FullscreenFlowsTest, OneFullscreenAdAtATimeASecondShowIsRefusedAndChangesNothing) {
    LoadRewarded();
    LoadInterstitial();
    m.FncShowRewardedAd();
    f.Step(3);
    ASSERT_TRUE(Access::IsFullpageAdOn(m));
    m.FncShowInterstitialAd();
    f.Step(1);
    EXPECT_TRUE(Has("FncShowInterstitialAd(): a full-screen ad is already showing, request refused."));
    EXPECT_EQ(f.service.ShowCalls(kInterstitial), 0);
    // The refusal must leave the overlay alone, since it belongs to the ad that is still showing.
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    // Twelve frames since the rewarded request, against one for the show step and eight for the
    // ad.
    f.Step(8);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "one pause, undone once";
    // The overlay silences the audio as well, and that must be undone along with the time scale.
    EXPECT_FALSE(AudioListener::Pause());
}

TEST_F(FullscreenFlowsTest, AvailabilityAsksTheGateAndTheReadinessAndLoadsNothing) {
    EXPECT_FALSE(m.FncCheckRewardedAdAvailable());
    EXPECT_EQ(f.service.LoadCalls(kRewarded), 0);
    LoadRewarded();
    EXPECT_TRUE(m.FncCheckRewardedAdAvailable());
    // Unity's loaded ad does not count when the caller names Admob alone.
    EXPECT_FALSE(m.FncCheckRewardedAdAvailable(std::vector<AdNetworks>{AdNetworks::Admob}));
    Application::Settings().internetReachability = NetworkReachability::NotReachable;
    // The ad is still loaded here, so the answer comes from the gate and not from the readiness.
    EXPECT_FALSE(m.FncCheckRewardedAdAvailable());
    Application::Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The single load is the one made by LoadRewarded; none of the four questions added another.
    EXPECT_EQ(f.service.LoadCalls(kRewarded), 1);
}

TEST_F(FullscreenFlowsTest, AppOpenPutsUpTheOverlayUntilItsTimerAndNativeRequestsOnlyTrace) {
    m.FncShowAppOpenAd();
    // No frame has been stepped: unlike the interstitial's show step, this request raises the
    // overlay at once.
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Access::AdNetworksToShowAfterLoad(m), std::nullopt);
    // 80 x 0.125 s are the 10 s. The overlay holds the time scale at 0, so its timer cannot run on
    // scaled time.
    f.Step(80);  // the overlay's own 10 s
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    m.FncDestroyNativeAd();
    EXPECT_TRUE(Has("FncDestroyNativeAd()"));
}

TEST_F(FullscreenFlowsTest, WithoutAnOverlayCanvasThePauseAndItsUndoingStillPairUp) {
    m.Ui.Canvases.Loading = nullptr;
    Time::SetTimeScale(0.75f);
    Access::ShowLoadingUi(m);
    // The second call finds the game already paused and must not save 0 as the scale to return to;
    // otherwise the single hide below would leave the game frozen.
    Access::ShowLoadingUi(m);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Access::HideLoadingUi(m);
    EXPECT_EQ(Time::TimeScale(), 0.75f);
    EXPECT_FALSE(AudioListener::Pause());

    // A failed load under the overlay takes it down as well.
    AdServiceSettings settings;
    settings.placements[kRewarded].loads = {{AdLoadError::NoFill}};
    Configure(settings);
    // With no canvas to look at, the time scale is what shows that the overlay counts as up and is
    // later taken down.
    Access::ShowLoadingUi(m);
    m.FncLoadRewardedAd();
    f.Step(4);
    EXPECT_EQ(Time::TimeScale(), 0.75f);
}

}  // namespace
