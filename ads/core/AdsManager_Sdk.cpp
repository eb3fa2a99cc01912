// The adapter to the Unity network's SDK: loads and shows of the interstitial and rewarded
// placements, and the SDK's load and show callbacks, which keep the readiness flags and deliver
// rewards through the callback slots. Every load and show has a deadline in real time.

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
    RunGuarded("ShowUnityInterstitialAd", [this] {
        const FullscreenKind kind = _currentShow && _currentShow->Kind() == FullscreenKind::InterstitialSplash
                                        ? FullscreenKind::InterstitialSplash
                                        : FullscreenKind::Interstitial;
        ShowUnityFullscreenAd(ClsUnity.InterstitialAdPlacement, kind);
    });
}

void AdsManager::ShowUnityRewardedAd() {
    RunGuarded("ShowUnityRewardedAd",
               [this] { ShowUnityFullscreenAd(ClsUnity.RewardedAdPlacement, FullscreenKind::Rewarded); });
}

std::shared_ptr<FullscreenShow> AdsManager::AcceptShow(FullscreenKind kind, DelegateInterstitialRewardPlayer onClosed,
                                                       DelegateRewardPlayer onResult) {
    _lastShowId = _lastShowId + 1;
    auto show = std::make_shared<FullscreenShow>(*this, ShowId{_lastShowId}, kind);
    // A requester that brings no callback of its own assigned the slot before asking.
    if (kind == FullscreenKind::Interstitial) {
        show->onClosed_ = onClosed ? std::move(onClosed) : DlgInterstitialRewardPlayer;
        DlgInterstitialRewardPlayer = show->onClosed_;
    } else if (kind == FullscreenKind::Rewarded) {
        show->onResult_ = onResult ? std::move(onResult) : DlgRewardPlayer;
        DlgRewardPlayer = show->onResult_;
    }
    if (_showAccepted) _showAccepted(show);
    return show;
}

void AdsManager::ShowUnityFullscreenAd(const std::string& placementId, FullscreenKind kind) {
    if (_currentShow && _currentShow->GetStage() != FullscreenShow::Stage::Accepted) {
        // The SDK would refuse it as ALREADY_SHOWING; the show on screen keeps the overlay.
        DebugLog("Show refused: a full-screen ad is already showing (" + _currentShow->PlacementId() + ")");
        return;
    }
    // Asked for directly, outside a show step: accepted here.
    if (!_currentShow) _currentShow = AcceptShow(kind, {}, {});
    const std::shared_ptr<FullscreenShow> show = _currentShow;
    show->stage_ = FullscreenShow::Stage::Showing;
    show->placementId_ = placementId;
    show->deadline_ = StartCoroutine(DelayedFunctionRealtime(
        [this, id = show->Id()] {
            if (!_currentShow || _currentShow->Id() != id) return;
            _currentShow->deadline_.reset();
            DebugLogError("Show timed out: " + _currentShow->PlacementId() + " neither completed nor failed within " +
                          std::to_string(static_cast<int>(ShowTimeoutSeconds)) + " seconds");
            EndShow(_currentShow, ShowEnd::TimedOut);
        },
        ShowTimeoutSeconds));
    engine::Advertisement::Show(placementId, show.get());
}

std::shared_ptr<engine::AdShowListener> AdsManager::CurrentShowListener() const { return _currentShow; }

bool AdsManager::IsFullscreenShowInProgress(const char* operation) const {
    if (!_currentShow) return false;
    DebugLog(std::string(operation) + ": a full-screen ad is already showing, request refused.");
    return true;
}

void AdsManager::ForwardShowAnswer(const engine::Ref<AdsManager>& manager, ShowId id, ShowAnswer answer) {
    // The manager is only read here; the SDK's worker runs while the main thread waits for it.
    AdsManager* m = manager.Get();
    if (!m) return;
    m->ExecuteInUpdate([manager, id, answer = std::move(answer)] {
        if (AdsManager* live = manager.Get()) live->ShowAnswered(id, answer);
    });
}

void AdsManager::ShowAnswered(ShowId id, const ShowAnswer& answer) {
    static constexpr const char* kNames[] = {"OnUnityAdsShowStart", "OnUnityAdsShowClick", "OnUnityAdsShowComplete",
                                             "OnUnityAdsShowFailure"};
    const std::shared_ptr<FullscreenShow> show = _currentShow;
    const char* why = nullptr;
    if (id.IsNone()) why = "it names no show";
    else if (!show || show->Id() != id) why = "that show is not on screen";
    else if (show->GetStage() != FullscreenShow::Stage::Showing) why = "that show was not handed to the SDK";
    else if (answer.placementId != show->PlacementId()) why = "it names another placement";
    else if (answer.kind == ShowAnswer::Start && show->Started()) why = "it repeats the start";
    if (why) {
        // One line per stray answer; it pays nobody and ends nothing.
        DebugLog(std::string("Ignored ") + kNames[answer.kind] + " (" + answer.placementId + ") for show " +
                 std::to_string(id.value) + ": " + why);
        return;
    }
    switch (answer.kind) {
        case ShowAnswer::Start:
            show->started_ = true;
            ToggleFullpageAd(true);
            DebugLog("OnUnityAdsShowStart: " + answer.placementId);
            ShowStarted(*show);
            break;
        case ShowAnswer::Click: DebugLog("OnUnityAdsShowClick: " + answer.placementId); break;
        case ShowAnswer::Complete:
            DebugLog("OnUnityAdsShowComplete: [" + std::string(engine::NameOf(answer.state)) + "]: " + answer.placementId);
            EndShow(show, ShowEnd::Completed, answer.state);
            break;
        case ShowAnswer::Failure:
            DebugLog("OnUnityAdsShowFailure: [" + std::string(engine::NameOf(answer.error)) + "]: " + answer.message);
            EndShow(show, ShowEnd::Failed);
            break;
    }
}

void AdsManager::WaitShow(const std::shared_ptr<FullscreenShow>& show, bool forLoad) {
    show->stage_ = FullscreenShow::Stage::Waiting;
    show->waitsForLoad_ = forLoad;
    if (_currentShow == show) _currentShow.reset();
    _waitingShows[static_cast<size_t>(show->Kind())] = show;
}

void AdsManager::EndShow(const std::shared_ptr<FullscreenShow>& ending, ShowEnd end,
                         engine::AdShowCompletionState completed) {
    if (!ending || ending->GetStage() == FullscreenShow::Stage::Ended) return;
    // Held here: the fields below may hold the last reference.
    const std::shared_ptr<FullscreenShow> show = ending;
    const bool heldOverlay = _currentShow == show;
    show->End();
    std::shared_ptr<FullscreenShow>& waiting = _waitingShows[static_cast<size_t>(show->Kind())];
    if (waiting == show) waiting.reset();
    if (show->deadline_) {
        StopCoroutine(*show->deadline_);
        show->deadline_.reset();
    }
    if (heldOverlay) {
        _currentShow.reset();
        ToggleFullpageAd(false);
        HideLoadingUi();
        LoadSceneAfterTheShow();
    }
    // The requester's callback is taken out of the show and the slot before it is called: a
    // handler that throws, or asks for the next ad, is not called twice.
    const MulticastCallback<> onClosed = std::move(show->onClosed_);
    const MulticastCallback<AdShowResults> onResult = std::move(show->onResult_);
    show->onClosed_.Clear();
    show->onResult_.Clear();
    if (show->Kind() == FullscreenKind::Interstitial) DlgInterstitialRewardPlayer.Clear();
    if (show->Kind() == FullscreenKind::Rewarded) DlgRewardPlayer.Clear();

    const bool rewarded = show->Kind() == FullscreenKind::Rewarded;
    if (end == ShowEnd::Failed || end == ShowEnd::TimedOut) {
        // Whichever placement failed, the rewarded readiness goes.
        isUnityRewardedAdReady = false;
    }
    if (end != ShowEnd::Completed) {
        if (rewarded && onResult) onResult.Invoke(AdShowResults::Failed);
        return;
    }
    if (!rewarded) {
        if (onClosed) onClosed.Invoke();
        if (AutoReloadFullscreenAds) {
            LoadNextSceneAfterAdDisplayIfNecessary(1.0f);
            LoadUnityInterstitialAd();
        }
        return;
    }
    isUnityRewardedAdReady = false;
    AdShowResults result = AdShowResults::Failed;
    switch (completed) {
        case engine::AdShowCompletionState::Completed:
            _isRewardedAdFinished = true;
            result = AdShowResults::Finished;
            break;
        case engine::AdShowCompletionState::Skipped: result = AdShowResults::Skipped; break;
        case engine::AdShowCompletionState::Unknown: result = AdShowResults::Failed; break;
    }
    if (onResult) onResult.Invoke(result);
    if (AutoReloadFullscreenAds) LoadUnityRewardedAd();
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
        // The requests waiting for this load are dropped, so that a later request loads again; the
        // shows they would have made end without an ad.
        dlgLoadAndShowInterstitialAd.Clear();
        dlgLoadAndShowInterstitialSplashAd.Clear();
        for (FullscreenKind kind : {FullscreenKind::Interstitial, FullscreenKind::InterstitialSplash}) {
            const std::shared_ptr<FullscreenShow> waiting = _waitingShows[static_cast<size_t>(kind)];
            if (waiting && waiting->WaitsForLoad()) EndShow(waiting, ShowEnd::NotShown);
        }
    } else if (placementId == ClsUnity.RewardedAdPlacement) {
        isUnityRewardedAdLoading = false;
        isUnityRewardedAdReady = false;
        _isRewardedAdLoading = false;
        dlgLoadAndShowRewardedAd.Clear();
        // The requester waiting for this video hears that it will not come.
        const std::shared_ptr<FullscreenShow> waiting = _waitingShows[static_cast<size_t>(FullscreenKind::Rewarded)];
        if (waiting && waiting->WaitsForLoad()) EndShow(waiting, ShowEnd::NotShown);
    }
}

// The SDK's show callbacks to the manager itself name no show (every show is handed to the SDK with
// its own listener): they are logged and change nothing.

void AdsManager::OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                                       const std::string& message) {
    ShowAnswer answer{ShowAnswer::Failure, placementId};
    answer.error = error;
    answer.message = message;
    ForwardShowAnswer(this, {}, std::move(answer));
}

void AdsManager::OnUnityAdsShowStart(const std::string& placementId) {
    ForwardShowAnswer(this, {}, {ShowAnswer::Start, placementId});
}

void AdsManager::OnUnityAdsShowClick(const std::string& placementId) {
    ForwardShowAnswer(this, {}, {ShowAnswer::Click, placementId});
}

void AdsManager::OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState showCompletionState) {
    ShowAnswer answer{ShowAnswer::Complete, placementId};
    answer.state = showCompletionState;
    ForwardShowAnswer(this, {}, std::move(answer));
}

}  // namespace VeltoAdScripts
