// The full-screen flows of the ads manager: a load step and a show step per type, the replay of a
// request that found nothing ready once its placement has loaded, the rewarded availability query,
// the app-open bookkeeping, and the native operations, which no network serves.

#include <exception>
#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "ads/fullscreen/StaticMethods.h"
#include "engine/routines/Scheduler.h"

namespace VeltoAdScripts {

namespace {

using Networks = std::vector<AdNetworks>;

// The one network that the steps below can load or show; other entries of a list are passed over.
bool IsUnity(AdNetworks network) { return network == AdNetworks::Unity; }

}  // namespace

// The texts and state of one show step of the interstitial placement (interstitial or splash).
struct AdsManager::ShowStepTexts {
    const char* entry;    // also names the operation in the refusal trace
    const char* ready;
    const char* passed;
    const char* none;
    const char* request;  // followed by the loading flag
    const char* error;
    const char* requestOperation;
    // From here on these are pointers to members, so one step can work on either type's lists,
    // slots and flags through the manager it runs on.
    Networks AdsManager::*networksToShow;
    DelegateShowInterstitial AdsManager::*show;
    DelegateLoadAndShowInterstitialAd AdsManager::*pending;
    bool AdsManager::*loading;
    void (AdsManager::*requestShow)(std::optional<Networks>);
    void (AdsManager::*load)(std::optional<Networks>);
};

// ---- load steps ----

void AdsManager::LoadStep(const char* operation, const engine::Ref<SO_AdType>& soAdType, bool loading, bool ready,
                          void (AdsManager::*load)(), const std::optional<Networks>& ads) {
    // Shared by the three load operations. Nothing is reported back: a refused type or a load
    // already under way ends it without a new load, and an exception is logged and goes no
    // further.
    try {
        DebugLog(std::string(operation) + "()");
        // Both loading and ready are copies taken when the step was called, so the loop does not
        // see a change that a load makes meanwhile.
        if (!IsAdAllowed(soAdType) || loading) return;
        // Every Unity entry of the list that has none ready, without stopping at the first.
        for (AdNetworks network : ResolveAdNetworks(ads))
            if (IsUnity(network) && !ready) (this->*load)();
    } catch (const std::exception&) {
        DebugLogError(std::string("Exception in ") + operation + "()");
    }
}

void AdsManager::FncLoadInterstitialAd(std::optional<Networks> ads) {
    LoadStep("FncLoadInterstitialAd", _clsSoAdTypes.InterstitialAd, _isInterstitialAdLoading,
             isUnityInterstitialAdReady, &AdsManager::LoadUnityInterstitialAd, ads);
}

// The splash has its own ad type and loading flag but shares the interstitial's Unity placement,
// so an interstitial that is ready means nothing is loaded here.
void AdsManager::FncLoadInterstitialSplashAd(std::optional<Networks> ads) {
    LoadStep("FncLoadInterstitialSplashAd", _clsSoAdTypes.InterstitialSplashAd, _isInterstitialSplashAdLoading,
             isUnityInterstitialAdReady, &AdsManager::LoadUnityInterstitialAd, ads);
}

void AdsManager::FncLoadRewardedAd(std::optional<Networks> ads) {
    LoadStep("FncLoadRewardedAd", _clsSoAdTypes.RewardedAd, _isRewardedAdLoading, isUnityRewardedAdReady,
             &AdsManager::LoadUnityRewardedAd, ads);
}

// ---- show requests, one frame later ----

namespace {

// Runs the body on the scheduler's pass of the next frame, unbound: also when the requester has
// gone meanwhile; not when the manager has.
void NextFrame(AdsManager* manager, void (AdsManager::*body)(std::optional<Networks>), std::optional<Networks> ads) {
    // The reference and the list are captured by value because the caller's pointer and list may
    // be gone by the next frame; an empty reference then drops the request.
    engine::Ref<AdsManager> self = manager;
    StaticMethods::DelayMethodOneFrame_Sched([self, body, ads = std::move(ads)] {
        if (AdsManager* m = self.Get()) (m->*body)(ads);
    });
}

}  // namespace

// Returns before anything is checked: the ad type, readiness and running shows are judged a frame
// later, in the body.
void AdsManager::FncShowInterstitialAd(std::optional<Networks> ads) {
    NextFrame(this, &AdsManager::FncShowInterstitialAdBody, std::move(ads));
}

void AdsManager::FncShowInterstitialSplashAd(std::optional<Networks> ads) {
    NextFrame(this, &AdsManager::FncShowInterstitialSplashAdBody, std::move(ads));
}

void AdsManager::FncShowRewardedAd(std::optional<Networks> ads) {
    NextFrame(this, &AdsManager::FncShowRewardedAdBody, std::move(ads));
}

// ---- show steps ----

void AdsManager::FncShowInterstitialAdBody(std::optional<Networks> ads) {
    // Built once and shared by later calls; it holds texts and member pointers, no state of a
    // particular manager.
    static const ShowStepTexts texts{"FncShowInterstitialAd()",
                                     "dlgShowInterstitialAd == ShowUnityInterstitial",
                                     "FncShowInterstitialAd().Ads not loaded.",
                                     "FncShowInterstitialAd().dlgShowInterstitialAd == null",
                                     "FncShowInterstitialAd().dlgLoadAndShowInterstitialAd == null | isInterstitialAdLoading = ",
                                     "Exception in FncShowInterstitialAd()",
                                     "FncShowInterstitialAd",
                                     &AdsManager::interstitialAdNetworksToShow,
                                     &AdsManager::dlgShowInterstitialAd,
                                     &AdsManager::dlgLoadAndShowInterstitialAd,
                                     &AdsManager::_isInterstitialAdLoading,
                                     &AdsManager::FncShowInterstitialAd,
                                     &AdsManager::FncLoadInterstitialAd};
    ShowInterstitialStep(texts, _clsSoAdTypes.InterstitialAd, std::move(ads));
}

void AdsManager::FncShowInterstitialSplashAdBody(std::optional<Networks> ads) {
    // The splash has its own network list, show slot and pending slot, so a waiting splash request
    // does not displace a waiting interstitial, although both show the same Unity ad.
    static const ShowStepTexts texts{"FncShowInterstitialSplashAd()",
                                     "dlgShowInterstitialSplashAd == ShowUnityInterstitialAd",
                                     "FncShowInterstitialSplashAd().Ads not loaded.",
                                     "dlgShowInterstitialSplashAd == null",
                                     "dlgLoadAndShowInterstitialSplashAd == null | isInterstitialSplashAdLoading = ",
                                     "Exception in FncShowInterstitialSplashAd()",
                                     "FncShowInterstitialSplashAd",
                                     &AdsManager::interstitialSplashAdNetworksToShow,
                                     &AdsManager::dlgShowInterstitialSplashAd,
                                     &AdsManager::dlgLoadAndShowInterstitialSplashAd,
                                     &AdsManager::_isInterstitialSplashAdLoading,
                                     &AdsManager::FncShowInterstitialSplashAd,
                                     &AdsManager::FncLoadInterstitialSplashAd};
    ShowInterstitialStep(texts, _clsSoAdTypes.InterstitialSplashAd, std::move(ads));
}

// Both interstitial types pass through here: pick the first network with an ad ready and show it,
// or else keep the request and load, so that the matching NowShowIt method can replay it later.
void AdsManager::ShowInterstitialStep(const ShowStepTexts& t, const engine::Ref<SO_AdType>& soAdType,
                                      std::optional<Networks> ads) {
    try {
        DebugLog(t.entry);
        // Tested before any state changes, so a second request cannot overwrite the lists and slot
        // of the show in progress.
        if (IsFullscreenShowInProgress(t.entry)) return;
        if (!IsAdAllowed(soAdType)) {
            // A scene change armed for after this ad still happens, without the ad: otherwise the
            // player would stay behind a button that does nothing.
            if (_isLoadSceneAfterAdDisplay) AdFailedToDisplay_LoadNextScene(1, 1.0f);
            return;
        }
        ShowLoadingUi();
        const Networks networks = ResolveAdNetworks(ads);
        // Kept in two places: the type's own list is what the replay passes on, while
        // adNetworksToShowAfterLoad is also written by the rewarded and app-open steps.
        this->*t.networksToShow = networks;
        adNetworksToShowAfterLoad = networks;
        DelegateShowInterstitial& show = this->*t.show;
        DelegateLoadAndShowInterstitialAd& pending = this->*t.pending;
        // Emptied so that the test after the loop sees only what this pass has chosen.
        show.Clear();
        // For a list of another network followed by Unity, i = 0 is passed over because one more
        // entry follows. At i = 1 Unity is chosen if it is ready; if not, no entry is left and the
        // fallback below starts.
        for (size_t i = 0; i < networks.size(); i++) {
            if (IsUnity(networks[i]) && isUnityInterstitialAdReady) {
                show.Set({this, "ShowUnityInterstitialAd"}, [this] { ShowUnityInterstitialAd(); });
                DebugLog(t.ready);
                break;
            }
            if (i + 1 < networks.size() || show) {
                DebugLog(t.passed);
                continue;
            }
            DebugLog(t.none);
            // No ad will follow at once, so the loading UI raised above comes down again.
            HideLoadingUi();
            if (_isLoadSceneAfterAdDisplay) {
                // With a scene change waiting, the retry takes the place of the pending request;
                // it is tied to this game object.
                engine::Scheduler::Run(DelayTryToShowAdAgain(soAdType), &GetGameObject());
            } else if (!pending) {
                const bool loading = this->*t.loading;
                DebugLog(t.request + std::string(TrueFalse(loading)));
                auto requestShow = t.requestShow;
                // Stored before the load starts, so the request is in place however soon the load
                // ends. The replay goes through the public request and so waits a frame and
                // repeats every check.
                pending.Set({this, t.requestOperation}, [this, requestShow](Networks list) { (this->*requestShow)(list); });
                if (!loading) (this->*t.load)(networks);
            }
            break;
        }
        if (show) {
            LoadNextSceneAfterAdDisplayIfNecessary(1.0f);
            show.Invoke();
        }
        // Recorded whether an ad was shown, a load requested or a retry started, but not when a
        // refusal returned early.
        adNetworksToRecallAd = networks;
    } catch (const std::exception&) {
        DebugLogError(t.error);
    }
}

void AdsManager::FncShowRewardedAdBody(std::optional<Networks> ads) {
    try {
        DebugLog("FncShowRewardedAd()");
        if (IsFullscreenShowInProgress("FncShowRewardedAd()")) return;
        // A refusal just ends here; unlike the interstitial step it starts no scene change.
        if (!IsAdAllowed(_clsSoAdTypes.RewardedAd)) return;
        ShowLoadingUi();
        const Networks networks = ResolveAdNetworks(ads);
        rewardedAdNetworksToShow = networks;
        adNetworksToShowAfterLoad = networks;
        dlgShowRewardedAd.Clear();
        // Each accepted request starts as not finished, whatever the previous ad left behind.
        _isRewardedAdFinished = false;
        for (size_t i = 0; i < networks.size(); i++) {
            if (IsUnity(networks[i]) && isUnityRewardedAdReady) {
                dlgShowRewardedAd.Set({this, "ShowUnityRewardedAd"}, [this] { ShowUnityRewardedAd(); });
                DebugLog("delegateShowRewardedAd == ShowUnityRewarded");
                break;
            }
            if (i + 1 < networks.size() || dlgShowRewardedAd) continue;
            DebugLog("dlgShowRewardedAd == null");
            HideLoadingUi();
            // A pending request is left alone only while a load is running. If one is held but no
            // load runs, it is registered again and a new load starts.
            if (!dlgLoadAndShowRewardedAd || !_isRewardedAdLoading) {
                DebugLog(std::string("dlgLoadAndShowRewardedAd == null | isRewardedAdLoading = ") +
                         TrueFalse(_isRewardedAdLoading));
                dlgLoadAndShowRewardedAd.Set({this, "FncShowRewardedAd"}, [this](Networks list) { FncShowRewardedAd(list); });
                if (!_isRewardedAdLoading) FncLoadRewardedAd(networks);
            }
            break;
        }
        if (dlgShowRewardedAd) {
            // The show itself waits one more frame and shows what the slot holds by then.
            engine::Ref<AdsManager> self = this;
            engine::Scheduler::Run(DelayMethodForOneFrameViaSched([self] {
                // By now the enclosing try block has ended, so a vanished manager or an emptied
                // slot is tested here instead of being caught there.
                AdsManager* m = self.Get();
                if (!m) return;
                if (!m->dlgShowRewardedAd) {
                    DebugLogError("Exception in FncShowRewardedAd()");
                    return;
                }
                m->dlgShowRewardedAd.Invoke();
            }));
        }
        adNetworksToRecallAd = networks;
    } catch (const std::exception&) {
        DebugLogError("Exception in FncShowRewardedAd()");
    }
}

// ---- replays ----

void AdsManager::ReplayPendingRequest(const char* operation, const char* field, DelegateLoadAndShowInterstitialAd& pending,
                                      const Networks& networks) {
    try {
        // The slot and the list are captured by reference, so callers must pass members of the
        // manager, never locals: the body may run after this method has returned.
        ExecuteInUpdate([this, operation, field, &pending, &networks] {
            const std::string prefix = std::string(operation) + "()." + field;
            DebugLog(prefix + " has method:  " + TrueFalse(static_cast<bool>(pending)));
            // With no show waiting, a finished load has nothing to replay.
            if (!pending) return;
            DebugLog(prefix + ":  " + std::string(pending.OperationName()));
            // Taken out first: the request may register itself again.
            const DelegateLoadAndShowInterstitialAd request = std::move(pending);
            // A moved-from delegate need not be empty; clearing it here, before the call, also
            // keeps a request that registers itself during Invoke.
            pending.Clear();
            request.Invoke(networks);
        });
    } catch (const std::exception&) {
        DebugLogError(std::string("Exception in ") + operation + "()");
    }
}

void AdsManager::InterstitialAdLoadedNowShowIt() {
    ReplayPendingRequest("InterstitialAdLoadedNowShowIt", "dlgLoadAndShowInterstitialAd", dlgLoadAndShowInterstitialAd,
                         interstitialAdNetworksToShow);
}

void AdsManager::RewardedAdLoadedNowShowIt() {
    ReplayPendingRequest("RewardedAdLoadedNowShowIt", "dlgLoadAndShowRewardedAd", dlgLoadAndShowRewardedAd,
                         rewardedAdNetworksToShow);
}

void AdsManager::InterstitialSplashAdLoadedNowShowIt() {
    ReplayPendingRequest("InterstitialSplashAdLoadedNowShowIt", "dlgLoadAndShowInterstitialSplashAd",
                         dlgLoadAndShowInterstitialSplashAd, interstitialSplashAdNetworksToShow);
}

// ---- queries and bookkeeping ----

bool AdsManager::FncCheckRewardedAdAvailable(std::optional<Networks> ads) {
    // Starts no load and reserves nothing: after a true answer the show step still tests readiness
    // for itself, at least a frame later. An exception counts as not available.
    try {
        DebugLog("FncCheckRewardedAdAvailable()");
        if (!IsAdAllowed(_clsSoAdTypes.RewardedAd)) return false;
        for (AdNetworks network : ResolveAdNetworks(ads))
            if (IsUnity(network) && isUnityRewardedAdReady) return true;
        return false;
    } catch (const std::exception&) {
        DebugLogError("Exception in FncCheckRewardedAdAvailable()");
        return false;
    }
}

void AdsManager::FncShowAppOpenAd(std::optional<Networks> ads) {
    try {
        DebugLog("FncShowAppOpenAd()");
        if (!IsAdAllowed(_clsSoAdTypes.AppOpenAd)) return;
        ShowLoadingUi();
        // Stored as given, without ResolveAdNetworks, so an absent list stays absent.
        adNetworksToShowAfterLoad = std::move(ads);
    } catch (const std::exception&) {
        DebugLogError("Exception in FncShowAppOpenAd()");
    }
}

void AdsManager::FncLoadAppOpenAd(std::optional<Networks>) {}

void AdsManager::FncLoadNativeAd(std::optional<Networks>) {}

void AdsManager::FncShowNativeAd(std::optional<Networks>) {}

void AdsManager::FncShowNativeAd() {}

void AdsManager::FncLoadAndShowNativeAd() {}

void AdsManager::FncHideNativeAd() {}

// Leaves a trace and does nothing else.
void AdsManager::FncDestroyNativeAd() { DebugLog("FncDestroyNativeAd()"); }

}  // namespace VeltoAdScripts
