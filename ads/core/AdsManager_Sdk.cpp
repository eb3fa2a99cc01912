// The adapter to the Unity network's SDK: loads and shows of the interstitial and rewarded
// placements, and the SDK's load and show callbacks, which keep the readiness flags and deliver
// rewards through the callback slots.

#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "engine/advertising/Advertisement.h"

namespace VeltoAdScripts {

void AdsManager::LoadUnityInterstitialAd() {
    RunGuarded("LoadUnityInterstitialAd", [this] {
        // A new request drops readiness even while a load is under way.
        isUnityInterstitialAdReady = false;
        if (_isInterstitialAdLoading) return;
        _isInterstitialAdLoading = true;
        engine::Advertisement::Load(ClsUnity.InterstitialAdPlacement, this);
    });
}

void AdsManager::LoadUnityRewardedAd() {
    RunGuarded("LoadUnityRewardedAd", [this] {
        DebugLog(std::string("LoadUnityRewardedAd().isUnityRewardedAdLoading:  ") + TrueFalse(isUnityRewardedAdLoading));
        isUnityRewardedAdReady = false;
        if (_isRewardedAdLoading && isUnityRewardedAdLoading) return;
        _isRewardedAdLoading = true;
        isUnityRewardedAdLoading = true;
        engine::Advertisement::Load(ClsUnity.RewardedAdPlacement, this);
    });
}

void AdsManager::ShowUnityInterstitialAd() {
    RunGuarded("ShowUnityInterstitialAd", [this] { engine::Advertisement::Show(ClsUnity.InterstitialAdPlacement, this); });
}

void AdsManager::ShowUnityRewardedAd() {
    RunGuarded("ShowUnityRewardedAd", [this] { engine::Advertisement::Show(ClsUnity.RewardedAdPlacement, this); });
}

void AdsManager::OnUnityAdsAdLoaded(const std::string& placementId) {
    ExecuteInUpdate([this, placementId] {
        DebugLog("Load Success: " + placementId);
        if (placementId == ClsUnity.BannerAdPlacement) {
            isUnityBannerAdReady = true;
            isBannerAdLoading = false;
            isBannerAdReady = true;
        } else if (placementId == ClsUnity.InterstitialAdPlacement) {
            _isInterstitialAdLoading = false;
            isUnityInterstitialAdReady = true;
            InterstitialAdLoadedNowShowIt();
        } else if (placementId == ClsUnity.RewardedAdPlacement) {
            isUnityRewardedAdLoading = false;
            isUnityRewardedAdReady = true;
            _isRewardedAdLoading = false;
            RewardedAdLoadedNowShowIt();
        }
    });
}

void AdsManager::OnUnityAdsFailedToLoad(const std::string& placementId, engine::AdLoadError error,
                                        const std::string& message) {
    ExecuteInUpdate([this, placementId, error, message] {
        DebugLog("Load Failed: [" + std::string(engine::NameOf(error)) + ":" + placementId + "] " + message);
        // Only an overlay that is up is taken down: hiding one that is not would restore a time
        // scale and banner saved by an earlier overlay, unpausing a game that paused itself (a
        // level's failure screen) and asking again for a banner whose load just failed.
        if (IsLoadingUiOn()) HideLoadingUi();
        if (placementId == ClsUnity.BannerAdPlacement) {
            isUnityBannerAdReady = false;
            isBannerAdLoading = false;
            isBannerAdReady = false;
        } else if (placementId == ClsUnity.InterstitialAdPlacement) {
            isUnityInterstitialAdReady = false;
            _isInterstitialAdLoading = false;
        } else if (placementId == ClsUnity.RewardedAdPlacement) {
            isUnityRewardedAdLoading = false;
            isUnityRewardedAdReady = false;
            _isRewardedAdLoading = false;
        }
    });
}

void AdsManager::OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                                       const std::string& message) {
    (void)placementId;  // whichever placement failed, the rewarded readiness goes
    ExecuteInUpdate([this, error, message] {
        DebugLog("OnUnityAdsShowFailure: [" + std::string(engine::NameOf(error)) + "]: " + message);
        ToggleFullpageAd(false);
        HideLoadingUi();
        isUnityRewardedAdReady = false;
    });
}

void AdsManager::OnUnityAdsShowStart(const std::string& placementId) {
    ExecuteInUpdate([this, placementId] {
        ToggleFullpageAd(true);
        DebugLog("OnUnityAdsShowStart: " + placementId);
    });
}

void AdsManager::OnUnityAdsShowClick(const std::string& placementId) {
    ExecuteInUpdate([placementId] { DebugLog("OnUnityAdsShowClick: " + placementId); });
}

void AdsManager::OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState showCompletionState) {
    ExecuteInUpdate([this, placementId, showCompletionState] {
        DebugLog("OnUnityAdsShowComplete: [" + std::string(engine::NameOf(showCompletionState)) + "]: " + placementId);
        ToggleFullpageAd(false);
        HideLoadingUi();
        if (placementId == ClsUnity.InterstitialAdPlacement) {
            // Taken out of the slot before the call, so that a handler assigning a new one keeps it.
            const DelegateInterstitialRewardPlayer handler = std::move(DlgInterstitialRewardPlayer);
            DlgInterstitialRewardPlayer.Clear();
            if (handler) handler.Invoke();
            if (AutoReloadFullscreenAds) {
                LoadNextSceneAfterAdDisplayIfNecessary(1.0f);
                LoadUnityInterstitialAd();
            }
        }
        if (placementId == ClsUnity.RewardedAdPlacement) {
            isUnityRewardedAdReady = false;
            if (showCompletionState == engine::AdShowCompletionState::Completed) {
                _isRewardedAdFinished = true;
                const DelegateRewardPlayer handler = std::move(DlgRewardPlayer);
                DlgRewardPlayer.Clear();
                if (handler) handler.Invoke(AdShowResults::Finished);
            }
            if (AutoReloadFullscreenAds) LoadUnityRewardedAd();
        }
    });
}

}  // namespace VeltoAdScripts
