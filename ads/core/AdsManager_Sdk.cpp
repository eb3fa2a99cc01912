// The adapter to the Unity network's SDK: loads and shows of the interstitial and rewarded
// placements, and the SDK's load and show callbacks, which keep the readiness flags and deliver
// rewards through the callback slots. Every load and show has a deadline in real time.

#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "engine/advertising/Advertisement.h"

namespace VeltoAdScripts {

class AdsManager::FullscreenShow : public engine::Object, public engine::AdShowListener {
public:
    FullscreenShow(AdsManager& manager, uint64_t id, std::string placementId)
        : manager_(&manager), id_(id), placementId_(std::move(placementId)) {}

    uint64_t Id() const { return id_; }
    const std::string& PlacementId() const { return placementId_; }
    // The show's deadline routine, hosted by the manager.
    std::optional<engine::RoutineHandle> deadline;

    // Any thread: each callback is handed to the manager's main thread with this show's id.
    void OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                               const std::string& message) override {
        Forward([id = id_, placementId, error, message](AdsManager& m) {
            DebugLog("OnUnityAdsShowFailure: [" + std::string(engine::NameOf(error)) + "]: " + message);
            m.EndFullscreenShow(id, std::nullopt);
            (void)placementId;
        });
    }
    void OnUnityAdsShowStart(const std::string& placementId) override {
        Forward([id = id_, placementId](AdsManager& m) {
            m.StartFullscreenShow(id);
            DebugLog("OnUnityAdsShowStart: " + placementId);
        });
    }
    void OnUnityAdsShowClick(const std::string& placementId) override {
        Forward([placementId](AdsManager&) { DebugLog("OnUnityAdsShowClick: " + placementId); });
    }
    void OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState state) override {
        Forward([id = id_, placementId, state](AdsManager& m) {
            DebugLog("OnUnityAdsShowComplete: [" + std::string(engine::NameOf(state)) + "]: " + placementId);
            m.EndFullscreenShow(id, state);
        });
    }

private:
    void Forward(std::function<void(AdsManager&)> job) {
        // The manager is only read here; the SDK's worker runs while the main thread waits for it.
        AdsManager* manager = manager_.Get();
        if (!manager) return;
        engine::Ref<AdsManager> ref = manager_;
        manager->ExecuteInUpdate([ref, job = std::move(job)] {
            if (AdsManager* m = ref.Get()) job(*m);
        });
    }

    engine::Ref<AdsManager> manager_;
    uint64_t id_;
    std::string placementId_;
};

void AdsManager::LoadUnityInterstitialAd() {
    RunGuarded("LoadUnityInterstitialAd", [this] {
        // A new request drops readiness even while a load is under way.
        isUnityInterstitialAdReady = false;
        if (_isInterstitialAdLoading) return;
        _isInterstitialAdLoading = true;
        StartLoadDeadline(ClsUnity.InterstitialAdPlacement);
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
        StartLoadDeadline(ClsUnity.RewardedAdPlacement);
        engine::Advertisement::Load(ClsUnity.RewardedAdPlacement, this);
    });
}

void AdsManager::ShowUnityInterstitialAd() {
    RunGuarded("ShowUnityInterstitialAd", [this] { ShowUnityFullscreenAd(ClsUnity.InterstitialAdPlacement); });
}

void AdsManager::ShowUnityRewardedAd() {
    RunGuarded("ShowUnityRewardedAd", [this] { ShowUnityFullscreenAd(ClsUnity.RewardedAdPlacement); });
}

void AdsManager::ShowUnityFullscreenAd(const std::string& placementId) {
    if (_currentShow) {
        // The SDK would refuse it as ALREADY_SHOWING; the show on screen keeps the overlay.
        DebugLog("Show refused: a full-screen ad is already showing (" + _currentShow->PlacementId() + ")");
        return;
    }
    const uint64_t id = ++_lastShowId;
    auto show = std::make_shared<FullscreenShow>(*this, id, placementId);
    show->deadline = StartCoroutine(DelayedFunctionRealtime(
        [this, id] {
            if (!_currentShow || _currentShow->Id() != id) return;
            _currentShow->deadline.reset();
            DebugLogError("Show timed out: " + _currentShow->PlacementId() + " neither completed nor failed within " +
                          std::to_string(static_cast<int>(ShowTimeoutSeconds)) + " seconds");
            EndFullscreenShow(id, std::nullopt);
        },
        ShowTimeoutSeconds));
    _currentShow = show;
    engine::Advertisement::Show(placementId, show.get());
}

std::shared_ptr<engine::AdShowListener> AdsManager::CurrentShowListener() const { return _currentShow; }

bool AdsManager::IsFullscreenShowInProgress(const char* operation) const {
    if (!_currentShow) return false;
    DebugLog(std::string(operation) + ": a full-screen ad is already showing, request refused.");
    return true;
}

void AdsManager::StartFullscreenShow(uint64_t showId) {
    if (!_currentShow || _currentShow->Id() != showId) return;
    ToggleFullpageAd(true);
}

void AdsManager::EndFullscreenShow(uint64_t showId, std::optional<engine::AdShowCompletionState> completed) {
    if (!_currentShow || _currentShow->Id() != showId) {
        DebugLog("A callback of an earlier show is ignored.");
        return;
    }
    const std::shared_ptr<FullscreenShow> show = std::move(_currentShow);
    _currentShow.reset();
    if (show->deadline) StopCoroutine(*show->deadline);
    const std::string& placementId = show->PlacementId();
    ToggleFullpageAd(false);
    HideLoadingUi();
    if (!completed) {
        // Whichever placement failed, the rewarded readiness goes.
        isUnityRewardedAdReady = false;
        if (placementId == ClsUnity.RewardedAdPlacement) PayRewardSlot(AdShowResults::Failed);
        return;
    }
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
        switch (*completed) {
            case engine::AdShowCompletionState::Completed:
                _isRewardedAdFinished = true;
                PayRewardSlot(AdShowResults::Finished);
                break;
            case engine::AdShowCompletionState::Skipped: PayRewardSlot(AdShowResults::Skipped); break;
            case engine::AdShowCompletionState::Unknown: PayRewardSlot(AdShowResults::Failed); break;
        }
        if (AutoReloadFullscreenAds) LoadUnityRewardedAd();
    }
}

void AdsManager::PayRewardSlot(AdShowResults result) {
    // Emptied before the call: a handler that throws, or asks for the next ad, is not paid twice.
    const DelegateRewardPlayer handler = std::move(DlgRewardPlayer);
    DlgRewardPlayer.Clear();
    if (handler) handler.Invoke(result);
}

void AdsManager::StartLoadDeadline(const std::string& placementId) {
    StopLoadDeadline(placementId);
    _loadDeadlines[placementId] = StartCoroutine(DelayedFunctionRealtime(
        [this, placementId] {
            _loadDeadlines.erase(placementId);
            DebugLogError("Load Failed: [TIMEOUT:" + placementId + "] No answer within " +
                          std::to_string(static_cast<int>(LoadTimeoutSeconds)) + " seconds");
            LoadFailed(placementId);
        },
        LoadTimeoutSeconds));
}

void AdsManager::StopLoadDeadline(const std::string& placementId) {
    auto it = _loadDeadlines.find(placementId);
    if (it == _loadDeadlines.end()) return;
    StopCoroutine(it->second);
    _loadDeadlines.erase(it);
}

void AdsManager::OnUnityAdsAdLoaded(const std::string& placementId) {
    ExecuteInUpdate([this, placementId] {
        DebugLog("Load Success: " + placementId);
        StopLoadDeadline(placementId);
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
        StopLoadDeadline(placementId);
        LoadFailed(placementId);
    });
}

void AdsManager::LoadFailed(const std::string& placementId) {
    // Only an overlay that is up is taken down: hiding one that is not would restore a time
    // scale and banner saved by an earlier overlay, unpausing a game that paused itself (a
    // level's failure screen) and asking again for a banner whose load just failed.
    if (IsLoadingUiOn() && !_currentShow) HideLoadingUi();
    if (placementId == ClsUnity.BannerAdPlacement) {
        isUnityBannerAdReady = false;
        isBannerAdLoading = false;
        isBannerAdReady = false;
    } else if (placementId == ClsUnity.InterstitialAdPlacement) {
        isUnityInterstitialAdReady = false;
        _isInterstitialAdLoading = false;
        // The requests waiting for this load are dropped, so that a later request loads again.
        dlgLoadAndShowInterstitialAd.Clear();
        dlgLoadAndShowInterstitialSplashAd.Clear();
    } else if (placementId == ClsUnity.RewardedAdPlacement) {
        isUnityRewardedAdLoading = false;
        isUnityRewardedAdReady = false;
        _isRewardedAdLoading = false;
        if (dlgLoadAndShowRewardedAd) {
            dlgLoadAndShowRewardedAd.Clear();
            // The requester waiting for this video hears that it will not come.
            PayRewardSlot(AdShowResults::Failed);
        }
    }
}

// The SDK's show callbacks to the manager itself belong to the show in progress of that placement.

void AdsManager::OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                                       const std::string& message) {
    ExecuteInUpdate([this, placementId, error, message] {
        DebugLog("OnUnityAdsShowFailure: [" + std::string(engine::NameOf(error)) + "]: " + message);
        if (_currentShow && _currentShow->PlacementId() == placementId)
            EndFullscreenShow(_currentShow->Id(), std::nullopt);
    });
}

void AdsManager::OnUnityAdsShowStart(const std::string& placementId) {
    ExecuteInUpdate([this, placementId] {
        if (_currentShow && _currentShow->PlacementId() == placementId) StartFullscreenShow(_currentShow->Id());
        DebugLog("OnUnityAdsShowStart: " + placementId);
    });
}

void AdsManager::OnUnityAdsShowClick(const std::string& placementId) {
    ExecuteInUpdate([placementId] { DebugLog("OnUnityAdsShowClick: " + placementId); });
}

void AdsManager::OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState showCompletionState) {
    ExecuteInUpdate([this, placementId, showCompletionState] {
        DebugLog("OnUnityAdsShowComplete: [" + std::string(engine::NameOf(showCompletionState)) + "]: " + placementId);
        if (_currentShow && _currentShow->PlacementId() == placementId)
            EndFullscreenShow(_currentShow->Id(), showCompletionState);
    });
}

}  // namespace VeltoAdScripts
