/*
 * Exercises the loading overlay of AdsManager: showing it pauses game time and audio and hides a
 * visible banner, and hiding it puts the earlier state back. Tests on the shared fixture begin
 * with a started manager and reach its internals through Access, while the last two build their
 * own engine to cover start-up and the product's content. Time advances in fixed frames. The
 * overlay's own timers count real time and so run on during the pause, whereas the recently-called
 * window and the cooldown count game time and stand still.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdType.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

constexpr float kDt = testsupport::AdNetworkFixture::kDt;  // 8 frames a second

// Shown and hidden are not opposites: a group that is visible but not clickable fails both checks,
// so a half-switched button is caught.
bool CloseButtonShown(const CanvasGroup& group) {
    return group.alpha == 1.0f && group.interactable && group.blocksRaycasts;
}
bool CloseButtonHidden(const CanvasGroup& group) {
    return group.alpha == 0.0f && !group.interactable && !group.blocksRaycasts;
}

// A started manager with the fixture's overlay, Unity initialised through the test-mode SDK.
struct LoadingOverlayTest : ::testing::Test {
    // The fixture must stay the first member, because the two references below are bound through
    // its manager while the test object is being constructed.
    testsupport::AdNetworkFixture f;
    AdsManager& m = *f.manager;
    AdsManager::ClsCanvases& canvases = m.Ui.Canvases;

    void SetUp() override {
        f.StartInitialised();
        ASSERT_NE(canvases.Loading.Get(), nullptr);
        ASSERT_NE(canvases.BtnCloseAdLoadingPnl.Get(), nullptr);
    }
    // Time scale and audio pause are reached through static calls, and a test can end with either
    // changed, also when an ASSERT stops it early. Putting them back keeps one test from pausing
    // the next.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        AudioListener::SetPause(false);
    }
    bool CanvasOn() { return canvases.Loading->Enabled(); }
    const CanvasGroup& CloseGroup() { return *canvases.BtnCloseAdLoadingPnl.Get(); }
    // Frames for that many seconds of real time.
    void Seconds(float seconds) { f.Step(static_cast<int>(seconds / kDt)); }
};

TEST_F(LoadingOverlayTest, TheOverlayPausesTheGameAndItsHideRestoresTheScaleAndTheAudio) {
    // A scale other than the usual 1 shows that hiding restores the saved value and does not
    // simply set 1.
    Time::SetTimeScale(0.5f);
    LogCapture log;
    Access::ShowLoadingUi(m);
    EXPECT_TRUE(CanvasOn());
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::Pause());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "----------------------------AdsManager.ToggleLoadingUi().isOn:  True"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "----------------------------AdsManager.ToggleLoadingUi().isCanvasEnabled:  True"));

    Access::HideLoadingUi(m);
    EXPECT_FALSE(CanvasOn());
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(AudioListener::Pause());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "----------------------------AdsManager.ToggleLoadingUi().isOn:  False"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "----------------------------AdsManager.ToggleLoadingUi().isCanvasEnabled:  False"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LoadingOverlayTest, TheCloseButtonAndTheAutoHideCountRealTimeWhileTheGameIsPaused) {
    for (bool canShowBtnClose : {true, false}) {
        SCOPED_TRACE(canShowBtnClose ? "close button allowed" : "close button not allowed");
        canvases.CanShowBtnClose = canShowBtnClose;
        Access::ShowLoadingUi(m);
        // 23 frames stop just short of the button's three seconds, and the two frames after them
        // reach 3.125 s. With the time scale at 0, a timer on game time would never get there.
        Seconds(2.875f);
        EXPECT_TRUE(CloseButtonHidden(CloseGroup()));
        Seconds(0.25f);
        EXPECT_EQ(CloseButtonShown(CloseGroup()), canShowBtnClose);
        EXPECT_EQ(Time::TimeScale(), 0.0f);

        Seconds(6.75f);  // 9.875 s
        EXPECT_TRUE(Access::IsLoadingUiOn(m));
        // Two more frames go from 9.875 s to 10.125 s, past the ten-second auto-hide. It must undo
        // everything a manual hide does, the close button included.
        Seconds(0.25f);
        EXPECT_FALSE(Access::IsLoadingUiOn(m));
        EXPECT_FALSE(CanvasOn());
        EXPECT_TRUE(CloseButtonHidden(CloseGroup()));
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(AudioListener::Pause());
    }
}

TEST_F(LoadingOverlayTest, AHideStopsBothTimersAndASecondShowRestartsThem) {
    canvases.CanShowBtnClose = true;
    Access::ShowLoadingUi(m);
    Seconds(2.0f);
    Access::HideLoadingUi(m);
    // Two seconds before the hide and two after make four, so a button timer that had kept running
    // would have fired by now.
    Seconds(2.0f);
    EXPECT_TRUE(CloseButtonHidden(CloseGroup())) << "the stopped timer shows nothing";

    Access::ShowLoadingUi(m);
    Seconds(8.0f);
    Access::ShowLoadingUi(m);  // at 8 s: both timers start over
    // 10.875 s after the first show, so the first auto-hide would already have taken the overlay
    // down. The button, allowed to appear at three seconds, must also have been hidden again by
    // the second show.
    Seconds(2.875f);
    EXPECT_TRUE(CloseButtonHidden(CloseGroup()));
    EXPECT_TRUE(Access::IsLoadingUiOn(m)) << "the first auto-hide was stopped";
    // Brings the time since the second show to 10.125 s, just past its own auto-hide.
    Seconds(7.25f);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
}

TEST_F(LoadingOverlayTest, AShowOverAnOverlayAlreadyOnKeepsTheFirstSavedScaleAndBanner) {
    m.FncShowBanner(std::vector<AdNetworks>{AdNetworks::Unity}, BannerTypes::Adaptive, 320, 50,
                    BannerPositions::Bottom, 0, 0);
    ASSERT_TRUE(f.service.Banner().showing);
    Time::SetTimeScale(0.5f);
    Access::ShowLoadingUi(m);
    // By now the scale is 0 and the banner is hidden. Saving the state again would replace 0.5
    // with 0 and forget the banner, and the hide would then leave the game frozen.
    Access::ShowLoadingUi(m);
    EXPECT_FALSE(f.service.Banner().showing);
    Access::HideLoadingUi(m);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(f.service.Banner().showing);
}

TEST_F(LoadingOverlayTest, WithoutTheCanvasSwitchTheCanvasStaysAsItIsAndTheRestRunsAsUsual) {
    // The switch governs only the canvas. The pause, the close button and both timers work as
    // before, so the overlay still counts as on although its canvas is not enabled.
    m.CanShowLoadingUi = false;
    canvases.CanShowBtnClose = true;
    Access::ShowLoadingUi(m);
    EXPECT_FALSE(CanvasOn());
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    Seconds(3.125f);
    EXPECT_TRUE(CloseButtonShown(CloseGroup()));
    Seconds(7.0f);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LoadingOverlayTest, AMissingCanvasOrPanelIsLoggedAndThePauseAndBannerStepsStillRun) {
    m.FncShowBanner(std::vector<AdNetworks>{AdNetworks::Unity}, BannerTypes::Adaptive, 320, 50,
                    BannerPositions::Bottom, 0, 0);
    // With no canvas to enable, the show fails at that step and logs it. The failure must not skip
    // the later steps, or an ad would start over a running game with the banner still up.
    canvases.Loading = nullptr;
    canvases.BtnCloseAdLoadingPnl = nullptr;
    LogCapture log;
    Access::ShowLoadingUi(m);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in ShowLoadingUi()"));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_FALSE(f.service.Banner().showing);

    // With the switch off the canvas is left alone, so the missing panel is what remains to fail
    // during the hide. The scale and the banner must come back all the same, or the game would
    // stay paused.
    m.CanShowLoadingUi = false;
    Access::HideLoadingUi(m);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in ShowBtnCloseAdLoadingPnl()"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(f.service.Banner().showing);
}

TEST_F(LoadingOverlayTest, ABannerOnScreenIsHiddenUnderTheOverlayAndShownAgainAfterIt) {
    for (bool bannerBefore : {true, false}) {
        SCOPED_TRACE(bannerBefore ? "banner on screen" : "no banner");
        m.FncShowBanner(std::vector<AdNetworks>{AdNetworks::Unity}, BannerTypes::Adaptive, 320, 50,
                        BannerPositions::Top, 0, 0);
        // The banner is shown first and then hidden, so in this pass one has been requested but is
        // not on screen. Hiding the overlay must not bring it back.
        if (!bannerBefore) m.FncHideBanner();
        Access::ShowLoadingUi(m);
        EXPECT_FALSE(f.service.Banner().showing);
        EXPECT_EQ(Access::WasBannerAdBeingShow(m), bannerBefore);
        Access::HideLoadingUi(m);
        EXPECT_EQ(f.service.Banner().showing, bannerBefore);
    }
}

TEST_F(LoadingOverlayTest, AnInterstitialShownThroughTheSdkTurnsTheFullpageFlagOnAndOffAndEndsTheOverlay) {
    Access::LoadUnityInterstitialAd(m);
    f.Step(5);
    ASSERT_TRUE(Access::Flags(m).interstitialReady);
    Time::SetTimeScale(0.75f);
    LogCapture log;
    Access::ShowLoadingUi(m);
    Access::ShowUnityInterstitialAd(m);
    // Two frames are enough for the ad to open. The overlay stays on beneath it until the ad
    // closes.
    f.Step(2);
    EXPECT_TRUE(Access::IsFullpageAdOn(m));
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    // Ten frames are 1.25 s, longer than the ad. Only 1.5 s have passed since the show, far from
    // the ten-second auto-hide, so it is the end of the ad that takes the overlay down.
    f.Step(10);  // the ad lasts a second
    EXPECT_FALSE(Access::IsFullpageAdOn(m));
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.75f);
    int traces = 0;
    // The comparison yields a bool, so each matching line adds 1 to the count.
    for (const LogLine& line : log.Lines()) traces += line.level == LogLevel::Info && line.text == "ShowingFullpageAd()";
    EXPECT_EQ(traces, 2) << "traced for on and for off";
}

TEST_F(LoadingOverlayTest, TheRecentlyCalledWindowCountsGameTimeAndEveryCallRestartsIt) {
    // Moves the auto-hide well beyond the 20 s wait below. At the usual ten seconds it would end
    // the pause midway and let game time run.
    canvases.Delay_HideAdLoadingPnl = 100.0f;
    Access::ShowLoadingUi(m);
    EXPECT_TRUE(Access::IsFullpageAdDisplayedRecently(m));
    Seconds(20.0f);  // paused: no game time passes
    EXPECT_TRUE(Access::IsFullpageAdDisplayedRecently(m));
    Access::HideLoadingUi(m);

    Seconds(6.0f);
    m.FncFullpageAdCalled();
    // 15.75 s of game time have now passed since the hide, but only 9.75 s since the second call.
    // Without the restart the window would have closed already; another 0.5 s takes it past ten
    // seconds.
    Seconds(9.75f);
    EXPECT_TRUE(Access::IsFullpageAdDisplayedRecently(m)) << "restarted at the second call";
    Seconds(0.5f);
    EXPECT_FALSE(Access::IsFullpageAdDisplayedRecently(m));
}

// A new SO_AdType counts as fullpage, so one that does not has to be made by writing the field
// through its registered reader. Both names must match the registration exactly, since neither
// lookup is checked for null.
void MakeNotFullpage(SO_AdType& type) {
    NoReferences none;
    TypeRegistry::Find("VeltoAdScripts.SO_AdType")->FindField("_isFullpageAd")->read(&type, false, none);
}

TEST_F(LoadingOverlayTest, TheCooldownRunsOutAfterItsGameTimeAndOnlyFullpageTypesPassIt) {
    const Ref<SO_AdType> interstitial = Access::AdTypes(m).InterstitialAd;
    SO_AdType banner;
    MakeNotFullpage(banner);
    // Before any cooldown has started a fullpage type passes at once, while a type that is not
    // fullpage, or no type at all, is refused.
    EXPECT_TRUE(Access::HasFullpageAdCooldownCompleted(m, interstitial));
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, &banner));
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, nullptr));

    LogCapture log;
    Access::StartFullpageAdCooldownTime(m);
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, interstitial));
    Time::SetTimeScale(0.0f);
    // Ten seconds at scale 0 add nothing to the cooldown. Only the 4.875 s and 0.25 s that follow
    // count, and together they pass five seconds.
    Seconds(10.0f);
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, interstitial)) << "frozen while paused";
    Time::SetTimeScale(1.0f);
    Seconds(4.875f);
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, interstitial));
    Seconds(0.25f);
    EXPECT_TRUE(Access::HasFullpageAdCooldownCompleted(m, interstitial));
    // A finished cooldown does not let the other type through: the fullpage check applies on its
    // own.
    EXPECT_FALSE(Access::HasFullpageAdCooldownCompleted(m, &banner));
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "_fullpageAdCooldownDelay completed. Now _isFullpageAdCooldownComplete is set to true."));
    EXPECT_TRUE(log.Has(LogLevel::Info, "_isGamePaused:  False"));
}

TEST(LoadingOverlayStartUp, TheManagersStartUpTakesTheOverlayDownAndResumesTheGame) {
    testsupport::AdFixtureResources resources;
    Engine engine;
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    Canvas* loading = manager->Ui.Canvases.Loading.Get();
    ASSERT_NE(loading, nullptr);
    // Sets up the state an overlay would leave behind. This has to happen before the first step,
    // because that is when the manager's start-up runs and clears it; the shared fixture would
    // have started the manager already.
    loading->SetEnabled(true);
    Time::SetTimeScale(0.0f);
    AudioListener::SetPause(true);

    engine.Step(1);
    EXPECT_TRUE(Access::IsStarted(*manager));
    EXPECT_FALSE(loading->Enabled());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(AudioListener::Pause());
}

TEST(LoadingOverlayContent, TheProductsCloseButtonAppearsAfterThreeSecondsAndTakesTheOverlayDown) {
    testsupport::ContentResources content;
    Engine engine;
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine.Step(2);
    const AdsManager::ClsCanvases& canvases = manager->Ui.Canvases;
    ASSERT_NE(canvases.Loading.Get(), nullptr);
    CanvasGroup* panel = canvases.BtnCloseAdLoadingPnl.Get();
    ASSERT_NE(panel, nullptr);
    // The button is looked up by name below the panel, so renaming "BtnClose" in the content
    // breaks this test.
    Transform* closeButton = panel->GetTransform().Find("BtnClose");
    ASSERT_NE(closeButton, nullptr);
    Button* button = closeButton->GetGameObject().GetComponent<Button>();
    ASSERT_NE(button, nullptr);

    Time::SetTimeScale(0.5f);
    Access::ShowLoadingUi(*manager);
    EXPECT_TRUE(canvases.Loading->Enabled());
    engine.Step(static_cast<int>(2.875f / kDt), kDt);
    EXPECT_TRUE(CloseButtonHidden(*panel));
    engine.Step(2, kDt);
    EXPECT_TRUE(CloseButtonShown(*panel));

    // The click has to reach the manager through the content's own wiring. It acts at once, with
    // no frame stepped in between, and restores the 0.5 saved by the show.
    button->Click();
    EXPECT_FALSE(canvases.Loading->Enabled());
    EXPECT_FALSE(Access::IsLoadingUiOn(*manager));
    EXPECT_TRUE(CloseButtonHidden(*panel));
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(AudioListener::Pause());
    // There is no fixture here to reset the scale after the test, so it is put back by hand.
    Time::SetTimeScale(1.0f);
}

}  // namespace
