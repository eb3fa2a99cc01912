// The scene change after an ad: armed by a requester, scheduled right before an interstitial or
// splash ad shows (so it runs once the ad has closed and the game has resumed), or, when no ad
// can be had, after a limited number of retries without one.

#include <exception>
#include <string>

#include "ads/core/AdsManager.h"
#include "engine/routines/Scheduler.h"
#include "scenes/SceneLoader.h"

namespace VeltoAdScripts {

void AdsManager::FncLoadSceneAfterAd(int32_t sceneId, float adReloadDelay, int32_t attempts) {
    DebugLog("FncLoadSceneAfterAd()");
    _targetSceneId = sceneId;
    _adReloadDelay = adReloadDelay;
    _isLoadSceneAfterAdDisplay = true;
    _attempts = attempts;
}

void AdsManager::LoadNextSceneAfterAdDisplayIfNecessary(float delay) {
    DebugLog("LoadNextSceneAfterAdDisplayIfNecessary().sceneId:  " + std::to_string(_targetSceneId));
    LoadNextSceneCallback(_targetSceneId, delay);
}

void AdsManager::AdDisplayed_LoadNextScene(int32_t, float delay) { LoadNextSceneCallback(_targetSceneId, delay); }

void AdsManager::AdFailedToDisplay_LoadNextScene(int32_t, float delay) { LoadNextSceneCallback(_targetSceneId, delay); }

void AdsManager::LoadNextSceneCallback(int32_t sceneIndex, float delay) {
    try {
        DebugLog("AdDisplayedSoLoadNextScene().sceneIndex:  " + std::to_string(sceneIndex));
        if (!_isLoadSceneAfterAdDisplay) return;
        // Already there: the change stays armed for the next ad.
        if (CurrentSceneBuildIndex() == sceneIndex) return;
        DebugLog("AdDisplayedSoLoadNextScene().Loading scene:  " + std::to_string(sceneIndex));
        _isLoadSceneAfterAdDisplay = false;
        // Bound to the manager's object, which outlives the scene it leaves.
        engine::Scheduler::Run(DelayedMethodViaSched([this, sceneIndex] { LoadSceneUnlessAdShows(sceneIndex); }, delay),
                               &GetGameObject());
        adNetworksToRecallAd.clear();
        _attempts = 0;
    } catch (const std::exception&) {
        DebugLogError("Exception in AdDisplayedSoLoadNextScene()");
    }
}

void AdsManager::LoadSceneUnlessAdShows(int32_t sceneIndex) {
    // The second may run out in the very pass that hands the next ad to the SDK: the new scene
    // would load under that ad. It waits for the end of the ad, and loads a second after it.
    if (_currentShow) {
        _sceneAfterShow = sceneIndex;
        return;
    }
    SceneLoader::Instance()->FncLoadScene(sceneIndex, false, true);
}

void AdsManager::LoadSceneAfterTheShow() {
    if (!_sceneAfterShow) return;
    const int32_t sceneIndex = *_sceneAfterShow;
    _sceneAfterShow.reset();
    engine::Scheduler::Run(DelayedMethodViaSched([this, sceneIndex] { LoadSceneUnlessAdShows(sceneIndex); }, 1.0f),
                           &GetGameObject());
}

void AdsManager::LoadSceneMainMenu(float delay) {
    if (CurrentSceneBuildIndex() != 0) return;
    engine::Scheduler::Run(DelayedMethodViaSched([] { SceneLoader::Instance()->FncLoadScene(1, false, true); }, delay),
                           &GetGameObject());
}

engine::Routine AdsManager::DelayTryToShowAdAgain(engine::Ref<SO_AdType> soAdType, std::shared_ptr<FullscreenShow> show) {
    if (_hasNoInternet() || _attempts <= 0) {
        EndShow(show, ShowEnd::NotShown);
        AdFailedToDisplay_LoadNextScene(1, 1.0f);
        co_return;
    }
    co_await engine::WaitForSeconds(_adReloadDelay);
    _attempts--;
    const SO_AdType* type = soAdType.Get();
    if (!_isLoadSceneAfterAdDisplay || !type) {
        EndShow(show, ShowEnd::NotShown);
        co_return;
    }
    // The waiting show is asked for again; a type without one asks afresh.
    ShowRequest again;
    again.show = show;
    if (type == _clsSoAdTypes.BannerAd.Get()) {
        EndShow(show, ShowEnd::NotShown);
        FncShowBanner(adNetworksToRecallAd, BannerTypes::Adaptive, 250, 250, BannerPositions::Top, 0, 0);
    } else if (type == _clsSoAdTypes.InterstitialAd.Get()) {
        RequestShow(FullscreenKind::Interstitial, adNetworksToRecallAd, std::move(again));
    } else if (type == _clsSoAdTypes.InterstitialSplashAd.Get()) {
        RequestShow(FullscreenKind::InterstitialSplash, adNetworksToRecallAd, std::move(again));
    } else if (type == _clsSoAdTypes.RewardedAd.Get() || type == _clsSoAdTypes.RewardedInterstitialAd.Get()) {
        if (show && show->Kind() != FullscreenKind::Rewarded) {
            EndShow(show, ShowEnd::NotShown);
            again.show.reset();
        }
        RequestShow(FullscreenKind::Rewarded, adNetworksToRecallAd, std::move(again));
    } else {
        EndShow(show, ShowEnd::NotShown);
    }
}

}  // namespace VeltoAdScripts
