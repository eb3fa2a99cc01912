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

// The one test by which the load step, the show step and the rewarded query pick the entries they
// can serve; other networks in a list are stepped over.
bool IsUnity(AdNetworks network) { return network == AdNetworks::Unity; }

}  // namespace

// The texts and state of one show step.
struct AdsManager::ShowStepTexts {
    const char* entry;    // also names the operation in the refusal trace
    const char* ready;
    // A null text here means the step logs nothing when it passes over an entry.
    const char* passed;   // none for rewarded
    const char* none;
    const char* request;  // followed by the loading flag
    const char* error;
    const char* requestOperation;
    const char* showOperation;
    // These member pointers let one ShowStep serve three ad types: each table names the fields and
    // methods of its type, and the step reaches them through this->*.
    Networks AdsManager::*networksToShow;
    DelegateShowInterstitial AdsManager::*show;
    DelegateLoadAndShowInterstitialAd AdsManager::*pending;
    bool AdsManager::*loading;
    bool AdsManager::*ready_;
    void (AdsManager::*showAd)();
    void (AdsManager::*load)(std::optional<Networks>);
    engine::Ref<SO_AdType> ClsSoAdTypes::*type;
};

// The tables are built once, on first use, and live until the program ends, so the returned
// reference may be kept. Rewarded is the fallback after the switch.
const AdsManager::ShowStepTexts& AdsManager::TextsOf(FullscreenKind kind) {
    static const ShowStepTexts interstitial{"FncShowInterstitialAd()",
                                            "dlgShowInterstitialAd == ShowUnityInterstitial",
                                            "FncShowInterstitialAd().Ads not loaded.",
                                            "FncShowInterstitialAd().dlgShowInterstitialAd == null",
                                            "FncShowInterstitialAd().dlgLoadAndShowInterstitialAd == null | isInterstitialAdLoading = ",
                                            "Exception in FncShowInterstitialAd()",
                                            "FncShowInterstitialAd",
                                            "ShowUnityInterstitialAd",
                                            &AdsManager::interstitialAdNetworksToShow,
                                            &AdsManager::dlgShowInterstitialAd,
                                            &AdsManager::dlgLoadAndShowInterstitialAd,
                                            &AdsManager::_isInterstitialAdLoading,
                                            &AdsManager::isUnityInterstitialAdReady,
                                            &AdsManager::ShowUnityInterstitialAd,
                                            &AdsManager::FncLoadInterstitialAd,
                                            &ClsSoAdTypes::InterstitialAd};
    // The splash type has its own lists, delegates and loading flag but shares the ready flag and
    // the show method with the plain interstitial: one loaded Unity interstitial can serve either.
    static const ShowStepTexts splash{"FncShowInterstitialSplashAd()",
                                      "dlgShowInterstitialSplashAd == ShowUnityInterstitialAd",
                                      "FncShowInterstitialSplashAd().Ads not loaded.",
                                      "dlgShowInterstitialSplashAd == null",
                                      "dlgLoadAndShowInterstitialSplashAd == null | isInterstitialSplashAdLoading = ",
                                      "Exception in FncShowInterstitialSplashAd()",
                                      "FncShowInterstitialSplashAd",
                                      "ShowUnityInterstitialAd",
                                      &AdsManager::interstitialSplashAdNetworksToShow,
                                      &AdsManager::dlgShowInterstitialSplashAd,
                                      &AdsManager::dlgLoadAndShowInterstitialSplashAd,
                                      &AdsManager::_isInterstitialSplashAdLoading,
                                      &AdsManager::isUnityInterstitialAdReady,
                                      &AdsManager::ShowUnityInterstitialAd,
                                      &AdsManager::FncLoadInterstitialSplashAd,
                                      &ClsSoAdTypes::InterstitialSplashAd};
    static const ShowStepTexts rewarded{"FncShowRewardedAd()",
                                        "delegateShowRewardedAd == ShowUnityRewarded",
                                        nullptr,
                                        "dlgShowRewardedAd == null",
                                        "dlgLoadAndShowRewardedAd == null | isRewardedAdLoading = ",
                                        "Exception in FncShowRewardedAd()",
                                        "FncShowRewardedAd",
                                        "ShowUnityRewardedAd",
                                        &AdsManager::rewardedAdNetworksToShow,
                                        &AdsManager::dlgShowRewardedAd,
                                        &AdsManager::dlgLoadAndShowRewardedAd,
                                        &AdsManager::_isRewardedAdLoading,
                                        &AdsManager::isUnityRewardedAdReady,
                                        &AdsManager::ShowUnityRewardedAd,
                                        &AdsManager::FncLoadRewardedAd,
                                        &ClsSoAdTypes::RewardedAd};
    switch (kind) {
        case FullscreenKind::Interstitial: return interstitial;
        case FullscreenKind::InterstitialSplash: return splash;
        case FullscreenKind::Rewarded: break;
    }
    return rewarded;
}

// ---- load steps ----

void AdsManager::LoadStep(const char* operation, const engine::Ref<SO_AdType>& soAdType, bool loading, bool ready,
                          void (AdsManager::*load)(), const std::optional<Networks>& ads) {
    // loading and ready are copies taken at the call, so a load started in the loop does not alter
    // them. A list that names Unity twice therefore calls the load method twice.
    try {
        DebugLog(std::string(operation) + "()");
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

void AdsManager::FncLoadInterstitialSplashAd(std::optional<Networks> ads) {
    // Tests the splash loading flag but the shared interstitial ready flag, so an interstitial
    // already loaded for the plain type makes a splash load unnecessary.
    LoadStep("FncLoadInterstitialSplashAd", _clsSoAdTypes.InterstitialSplashAd, _isInterstitialSplashAdLoading,
             isUnityInterstitialAdReady, &AdsManager::LoadUnityInterstitialAd, ads);
}

void AdsManager::FncLoadRewardedAd(std::optional<Networks> ads) {
    LoadStep("FncLoadRewardedAd", _clsSoAdTypes.RewardedAd, _isRewardedAdLoading, isUnityRewardedAdReady,
             &AdsManager::LoadUnityRewardedAd, ads);
}

// ---- show requests, one frame later ----

void AdsManager::RequestShow(FullscreenKind kind, std::optional<Networks> ads, ShowRequest request) {
    // The step runs on the scheduler's pass of the next frame, unbound: also when the requester
    // has gone meanwhile; not when the manager has.
    engine::Ref<AdsManager> self = this;
    // The refusal checks run inside ShowStep, against the state of the next frame, so a caller
    // learns nothing from the return of this method. The lambda is not mutable, so the step
    // receives copies of the list and the request.
    StaticMethods::DelayMethodOneFrame_Sched([self, kind, ads = std::move(ads), request = std::move(request)] {
        if (AdsManager* m = self.Get()) m->ShowStep(kind, ads, request);
    });
}

void AdsManager::FncShowInterstitialAd(std::optional<Networks> ads) {
    RequestShow(FullscreenKind::Interstitial, std::move(ads), {});
}

void AdsManager::FncShowInterstitialAd(std::optional<Networks> ads, DelegateInterstitialRewardPlayer onClosed) {
    // The request's members are, in order, the closed callback, the result callback and the show
    // to replay. The empty third member marks a new request.
    RequestShow(FullscreenKind::Interstitial, std::move(ads), {std::move(onClosed), {}, {}});
}

void AdsManager::FncShowInterstitialSplashAd(std::optional<Networks> ads) {
    RequestShow(FullscreenKind::InterstitialSplash, std::move(ads), {});
}

void AdsManager::FncShowRewardedAd(std::optional<Networks> ads) {
    RequestShow(FullscreenKind::Rewarded, std::move(ads), {});
}

void AdsManager::FncShowRewardedAd(std::optional<Networks> ads, DelegateRewardPlayer onResult) {
    RequestShow(FullscreenKind::Rewarded, std::move(ads), {{}, std::move(onResult), {}});
}

// ---- show steps ----

void AdsManager::FncShowInterstitialAdBody(std::optional<Networks> ads) {
    // Runs the step in the caller's own frame, without the delay of RequestShow and with no
    // callbacks attached.
    ShowStep(FullscreenKind::Interstitial, std::move(ads), {});
}

void AdsManager::FncShowInterstitialSplashAdBody(std::optional<Networks> ads) {
    ShowStep(FullscreenKind::InterstitialSplash, std::move(ads), {});
}

void AdsManager::FncShowRewardedAdBody(std::optional<Networks> ads) {
    ShowStep(FullscreenKind::Rewarded, std::move(ads), {});
}

// Runs a request through the refusals, then walks the network list for a ready ad, and otherwise
// loads and waits or ends the show. The refusals come before any list or delegate is written, so a
// refused request cannot disturb one under way. A new request has no show until AcceptShow makes
// one; a replay brings its own, which each refusal must end or its requester would go on waiting.
void AdsManager::ShowStep(FullscreenKind kind, std::optional<Networks> ads, ShowRequest request) {
    const ShowStepTexts& t = TextsOf(kind);
    const bool rewarded = kind == FullscreenKind::Rewarded;
    // Set for replays alone; null for a new request.
    std::shared_ptr<FullscreenShow> show = std::move(request.show);
    try {
        DebugLog(t.entry);
        // A replayed show that ended meanwhile (its load failed, say) asks for nothing more.
        if (show && show->GetStage() == FullscreenShow::Stage::Ended) return;
        if (IsFullscreenShowInProgress(t.entry)) {
            if (show) EndShow(show, ShowEnd::NotShown);
            return;
        }
        // A scene asked for in this frame loads at the start of the next: an ad shown now would
        // be left on screen over the new scene, with the requester gone.
        if (engine::Engine::Current().SceneLoadPending()) {
            DebugLog(std::string(t.entry) + ": a scene is about to load, request refused.");
            if (show) EndShow(show, ShowEnd::NotShown);
            return;
        }
        const engine::Ref<SO_AdType>& soAdType = _clsSoAdTypes.*t.type;
        // A new request refused here has no show yet, so its callbacks are dropped uncalled,
        // unlike a refusal by pacing below.
        if (!IsAdAllowed(soAdType)) {
            if (show) EndShow(show, ShowEnd::NotShown);
            // A scene change armed for after this ad still happens, without the ad: otherwise the
            // player would stay behind a button that does nothing.
            if (!rewarded && _isLoadSceneAfterAdDisplay) AdFailedToDisplay_LoadNextScene(1, 1.0f);
            return;
        }
        // The refusal comes back as the text to log; an empty text means that pacing permits the
        // show.
        if (const std::string paced = PacingRefusalNow(kind); !paced.empty()) {
            // Refused like the rules refuse, and the requester hears it: a rewarded one as Failed.
            DebugLog(paced);
            // A new request is made a show just so that EndShow has something through which to
            // report the outcome.
            if (!show) show = AcceptShow(kind, std::move(request.onClosed), std::move(request.onResult));
            EndShow(show, ShowEnd::NotShown);
            if (!rewarded && _isLoadSceneAfterAdDisplay) AdFailedToDisplay_LoadNextScene(1, 1.0f);
            return;
        }
        // A reference to the slot, not a copy. A replay finds itself in it and passes the test
        // below; a different show there means that another request still waits.
        const std::shared_ptr<FullscreenShow>& waiting = _waitingShows[static_cast<size_t>(kind)];
        if (waiting && waiting != show) {
            // One request of a type at a time: this one is refused and writes nothing.
            DebugLog(std::string(t.entry) + ": a request of this type is under way, request refused.");
            // The refused request still helps the waiting one: if that show waits for a load and
            // none is running, a load is started again, with the list of the earlier request
            // rather than this one's.
            if (rewarded && waiting->WaitsForLoad() && !(this->*t.loading)) FncLoadRewardedAd(rewardedAdNetworksToShow);
            return;
        }
        ShowLoadingUi();
        const Networks networks = ResolveAdNetworks(ads);
        // Kept because the replay methods pass this member on once the ad has loaded, so the
        // replay walks the same networks.
        this->*t.networksToShow = networks;
        adNetworksToShowAfterLoad = networks;
        DelegateShowInterstitial& showAd = this->*t.show;
        DelegateLoadAndShowInterstitialAd& pending = this->*t.pending;
        // Cleared so that a set delegate after the walk means that this step found a ready ad, not
        // an earlier one.
        showAd.Clear();
        if (rewarded) _isRewardedAdFinished = false;
        // Accepted: from here the request is a show, which ends one way or another.
        if (!show) show = AcceptShow(kind, std::move(request.onClosed), std::move(request.onResult));
        // A replay leaves its waiting slot here; left in it, the show would make the next request
        // of this type look like a second one and be refused.
        if (_waitingShows[static_cast<size_t>(kind)] == show) _waitingShows[static_cast<size_t>(kind)].reset();
        // Brings a replayed show back from waiting to Accepted, the stage that the delayed
        // rewarded call and the catch block below test for.
        show->stage_ = FullscreenShow::Stage::Accepted;
        bool walked = false;
        // Takes the first Unity entry if its ad is ready. For a list of another network and then
        // Unity, entry 0 is passed over because 0 + 1 < 2; entry 1 is shown if ready, and if not,
        // 1 + 1 < 2 fails and the fallback below runs.
        for (size_t i = 0; i < networks.size(); i++) {
            walked = true;
            if (IsUnity(networks[i]) && this->*t.ready_) {
                auto showOperation = t.showAd;
                showAd.Set({this, t.showOperation}, [this, showOperation] { (this->*showOperation)(); });
                // Set together with the delegate; the test after the walk wants both before it
                // invokes anything.
                _currentShow = show;
                DebugLog(t.ready);
                break;
            }
            if (i + 1 < networks.size() || showAd) {
                if (t.passed) DebugLog(t.passed);
                continue;
            }
            DebugLog(t.none);
            // Nothing will be shown in this step, so the overlay raised before the walk comes down
            // again.
            HideLoadingUi();
            const bool loading = this->*t.loading;
            if (!rewarded && _isLoadSceneAfterAdDisplay) {
                // With a scene change armed, the coroutine tries again by itself, so no replay is
                // registered. The false marks that difference from the branches below, which pass
                // true because they count on a load to replay them.
                WaitShow(show, false);
                engine::Scheduler::Run(DelayTryToShowAdAgain(soAdType, show), &GetGameObject());
            } else if (kind == FullscreenKind::InterstitialSplash) {
                // Nothing replays a splash request: it is registered, and its show ends here.
                if (!pending) {
                    DebugLog(t.request + std::string(TrueFalse(loading)));
                    // The registered call makes a new request without callbacks; it does not
                    // resume this show, which ends below.
                    pending.Set({this, t.requestOperation}, [this](Networks list) { FncShowInterstitialSplashAd(list); });
                    if (!loading) (this->*t.load)(networks);
                }
                EndShow(show, ShowEnd::NotShown);
            } else if (!pending || (rewarded && !loading)) {
                // An interstitial comes here when no replay is registered yet. A rewarded request
                // also comes here when one is registered but no load is running, since without a
                // new load nothing would set off that replay.
                DebugLog(t.request + std::string(TrueFalse(loading)));
                WaitShow(show, true);
                pending.Set({this, t.requestOperation}, [this, kind](Networks list) {
                    ShowRequest replay;
                    // The show is read from the slot when the replay runs, not captured now. If
                    // the slot is empty by then, nothing is requested; otherwise the replay goes
                    // through RequestShow and meets the refusals again a frame later.
                    replay.show = _waitingShows[static_cast<size_t>(kind)];
                    if (replay.show) RequestShow(kind, std::move(list), std::move(replay));
                });
                // Started after the show waits and the replay is registered, so that a load which
                // finishes at once finds both in place. A load already running is left to finish.
                if (!loading) (this->*t.load)(networks);
            } else {
                // A replay is already registered. It takes whichever show is in the slot, so
                // putting this one there is enough.
                WaitShow(show, true);
            }
            break;
        }
        if (!walked) {
            // Nothing to walk: the overlay stays up until its own timer takes it down.
            EndShow(show, ShowEnd::NotShown);
        }
        if (showAd && _currentShow == show) {
            if (!rewarded) {
                // The armed scene change is handled before the ad is invoked, and for the two
                // interstitial types alone; a rewarded show does not touch it.
                LoadNextSceneAfterAdDisplayIfNecessary(1.0f);
                showAd.Invoke();
            } else {
                // The show itself waits one more frame, for the show still holding the overlay.
                engine::Ref<AdsManager> self = this;
                // Weak, so that the delayed call does not keep alive a show that has been dropped
                // meanwhile.
                std::weak_ptr<FullscreenShow> accepted = show;
                engine::Scheduler::Run(DelayMethodForOneFrameViaSched([self, accepted] {
                    AdsManager* m = self.Get();
                    const std::shared_ptr<FullscreenShow> s = accepted.lock();
                    // During the extra frame the manager may have gone, the show may have ended,
                    // or another may have become the current one. In these cases the call must do
                    // nothing, or it would start an ad for the wrong show.
                    if (!m || !s || m->_currentShow != s || s->GetStage() != FullscreenShow::Stage::Accepted) return;
                    // The delegate is a shared member that another step can clear during the wait.
                    // The show is then ended, so that its requester still gets an outcome.
                    if (!m->dlgShowRewardedAd) {
                        DebugLogError("Exception in FncShowRewardedAd()");
                        m->EndShow(s, ShowEnd::NotShown);
                        return;
                    }
                    // Repeats the test made at the start of the step, because a scene may have
                    // been asked for in the frame between.
                    if (engine::Engine::Current().SceneLoadPending()) {
                        DebugLog("FncShowRewardedAd(): a scene is about to load, request refused.");
                        m->EndShow(s, ShowEnd::NotShown);
                        return;
                    }
                    m->dlgShowRewardedAd.Invoke();
                }));
            }
        }
        // Reached after the walk whether an ad was found or not; the refusals above return earlier
        // and leave the previous list in place.
        adNetworksToRecallAd = networks;
    } catch (const std::exception&) {
        DebugLogError(t.error);
        // An accepted show that the failure left without a way to end ends here.
        if (show && show->GetStage() == FullscreenShow::Stage::Accepted) EndShow(show, ShowEnd::NotShown);
    }
}

// ---- replays ----

void AdsManager::ReplayPendingRequest(const char* operation, const char* field, DelegateLoadAndShowInterstitialAd& pending,
                                      const Networks& networks) {
    try {
        // pending and networks are captured by reference and may be read after this method has
        // returned, so callers must pass members of the manager, not locals. The list used is the
        // one held when the call runs.
        ExecuteInUpdate([this, operation, field, &pending, &networks] {
            const std::string prefix = std::string(operation) + "()." + field;
            DebugLog(prefix + " has method:  " + TrueFalse(static_cast<bool>(pending)));
            if (!pending) return;
            DebugLog(prefix + ":  " + std::string(pending.OperationName()));
            // Taken out first: the request may register itself again.
            const DelegateLoadAndShowInterstitialAd request = std::move(pending);
            // A move alone does not promise an empty delegate, and the show step decides by
            // emptiness whether to register a new replay.
            pending.Clear();
            request.Invoke(networks);
        });
    } catch (const std::exception&) {
        DebugLogError(std::string("Exception in ") + operation + "()");
    }
}

void AdsManager::InterstitialAdLoadedNowShowIt() {
    // Hands over the member fields themselves. The list is the one that the latest accepted
    // interstitial request wrote in ShowStep.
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
    try {
        DebugLog("FncCheckRewardedAdAvailable()");
        // Looks at the ad rules and the ready flag alone. Pacing, a show in progress and a pending
        // scene load are not asked about, so a true answer can still be followed by a refused
        // show. A failure counts as not available.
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
        if (IsFullscreenShowInProgress("FncShowAppOpenAd()")) return;
        if (!IsAdAllowed(_clsSoAdTypes.AppOpenAd)) return;
        // Raises the overlay and records the list, but creates no show object and calls no
        // network. Neither the pacing test nor the scene-load test of ShowStep is made here.
        ShowLoadingUi();
        // Stored as given: an absent list stays absent, whereas ShowStep stores the resolved
        // networks.
        adNetworksToShowAfterLoad = std::move(ads);
    } catch (const std::exception&) {
        DebugLogError("Exception in FncShowAppOpenAd()");
    }
}

void AdsManager::FncLoadAppOpenAd(std::optional<Networks>) {}

// The native operations can be called at any time without effect: they write no state, call no
// network and report nothing back to the caller.
void AdsManager::FncLoadNativeAd(std::optional<Networks>) {}

void AdsManager::FncShowNativeAd(std::optional<Networks>) {}

void AdsManager::FncShowNativeAd() {}

void AdsManager::FncLoadAndShowNativeAd() {}

void AdsManager::FncHideNativeAd() {}

void AdsManager::FncDestroyNativeAd() { DebugLog("FncDestroyNativeAd()"); }

}  // namespace VeltoAdScripts
