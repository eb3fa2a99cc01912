// The loading overlay over a full-screen ad, the game's pause under it, the banner's save and
// restore around it, and the full-page state: called recently, on screen, and the cooldown.

#include <exception>
#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "ads/core/SO_AdType.h"
#include "ads/fullscreen/StaticMethods.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace VeltoAdScripts {

namespace {
// How long a full-page call counts as recent, seconds of game time.
constexpr float kFullpageAdRecentSeconds = 10.0f;
}  // namespace

void AdsManager::ShowLoadingUi() {
    // A show over an overlay that is already on keeps what the first show saved: saving again
    // would record the paused scale and the hidden banner, and the hide would restore those.
    const bool alreadyOn = _isLoadingUiOn;
    ToggleLoadingUi(true);
    if (alreadyOn) {
        engine::Time::SetTimeScale(0.0f);
        engine::AudioListener::SetPause(true);
    } else {
        ToggleGamePauseState(true);
    }
    FullpageAdCalled();
    if (alreadyOn) {
        FncHideBanner();
    } else {
        CheckBannerStatus();
    }
}

void AdsManager::HideLoadingUi() {
    ToggleLoadingUi(false);
    ToggleGamePauseState(false);
    LoadBannerToPreviousState();
}

void AdsManager::ToggleLoadingUi(bool isOn) {
    try {
        DebugLogWarning(std::string("----------------------------AdsManager.ToggleLoadingUi().isOn:  ") + TrueFalse(isOn));
        ClsCanvases& canvases = Ui.Canvases;
        engine::Canvas* loading = canvases.Loading.Get();
        // The state and its timers do not depend on the canvas: without one, the game's pause
        // and its undoing must still pair up.
        _isLoadingUiOn = isOn;
        if (CanShowLoadingUi && loading) loading->SetEnabled(isOn);
        ShowBtnCloseOfAdLoadingPnl(false);
        if (_handleAdLoadingCanvas) {
            StopCoroutine(*_handleAdLoadingCanvas);
            _handleAdLoadingCanvas.reset();
        }
        if (_handleBtnCloseCG) {
            StopCoroutine(*_handleBtnCloseCG);
            _handleBtnCloseCG.reset();
        }
        if (isOn) {
            if (canvases.CanShowBtnClose) {
                _handleBtnCloseCG = StartCoroutine(
                    DelayedFunctionRealtime([this] { ShowBtnCloseOfAdLoadingPnl(true); }, canvases.Delay_ShowBtnClose));
            }
            // The pause belongs to the show holding the overlay: its end takes the overlay down.
            _handleAdLoadingCanvas = StartCoroutine(DelayedFunctionRealtime(
                [this] {
                    _handleAdLoadingCanvas.reset();
                    if (!_currentShow) HideLoadingUi();
                },
                canvases.Delay_HideAdLoadingPnl));
        }
        if (!loading) throw engine::MissingReferenceError("The loading overlay canvas is missing");
        DebugLogWarning(std::string("----------------------------AdsManager.ToggleLoadingUi().isCanvasEnabled:  ") +
                        TrueFalse(loading->Enabled()));
    } catch (const std::exception&) {
        DebugLogError("Exception in ShowLoadingUi()");
    }
}

void AdsManager::ShowBtnCloseOfAdLoadingPnl(bool isOn) {
    try {
        const ClsCanvases& canvases = Ui.Canvases;
        if (!canvases.BtnCloseAdLoadingPnl.Get())
            throw engine::MissingReferenceError("The close button's panel of the loading overlay is missing");
        StaticMethods::ShowCanvasGroup(canvases.BtnCloseAdLoadingPnl, canvases.CanShowBtnClose && isOn);
    } catch (const std::exception&) {
        DebugLogError("Exception in ShowBtnCloseAdLoadingPnl()");
    }
}

bool AdsManager::IsLoadingUiOn() const { return _isLoadingUiOn; }

void AdsManager::ToggleGamePauseState(bool isFullpageAdOn) {
    if (isFullpageAdOn) {
        _oldTimeScaleBeforeShowingAd = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(_oldTimeScaleBeforeShowingAd);
    }
    engine::AudioListener::SetPause(_isGamePaused());
}

void AdsManager::PauseGameDueToAdOpen() { ToggleGamePauseState(true); }

void AdsManager::ResumeGameDueToAdClose() { ToggleGamePauseState(false); }

bool AdsManager::_isGamePaused() const { return engine::Time::TimeScale() == 0.0f; }

void AdsManager::FncFullpageAdCalled() { FullpageAdCalled(); }

void AdsManager::FullpageAdCalled() {
    _isFullpageAdDisplayedRecently = true;
    engine::Scheduler::Kill(_fullpageAdDisplayedRecentlyHandle);
    // Unbound: the manager outlives every scene; the routine holds it weakly all the same.
    engine::Ref<AdsManager> self = this;
    _fullpageAdDisplayedRecentlyHandle = engine::Scheduler::Run(DelayedMethodViaSched(
        [self] {
            if (AdsManager* manager = self.Get()) manager->_isFullpageAdDisplayedRecently = false;
        },
        kFullpageAdRecentSeconds));
}

void AdsManager::ToggleFullpageAd(bool isOn) {
    DebugLog("ShowingFullpageAd()");
    _isFullpageAdOn = isOn;
}

void AdsManager::ShowingFullpageAd() { ToggleFullpageAd(true); }

void AdsManager::HidingFullpageAd() { ToggleFullpageAd(false); }

void AdsManager::SaveBannerStateForFullpageAd() { CheckBannerStatus(); }

void AdsManager::StartFullpageAdCooldownTime() {
    _isFullpageAdCooldownComplete = false;
    engine::Ref<AdsManager> self = this;
    StaticMethods::DelayMethod_Sched(
        [self] {
            AdsManager* manager = self.Get();
            if (!manager) return;
            manager->_isFullpageAdCooldownComplete = true;
            DebugLog("_fullpageAdCooldownDelay completed. Now _isFullpageAdCooldownComplete is set to true.");
            DebugLog(std::string("_isGamePaused:  ") + TrueFalse(manager->_isGamePaused()));
        },
        _fullpageAdCooldownDelay);
}

bool AdsManager::HasFullpageAdCooldownCompleted(const engine::Ref<SO_AdType>& soAdType) const {
    const SO_AdType* type = soAdType.Get();
    return type && type->IsFullpageAd() && _isFullpageAdCooldownComplete;
}

}  // namespace VeltoAdScripts
