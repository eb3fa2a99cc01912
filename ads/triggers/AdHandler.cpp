/*
 * Turns one designer-configured component into calls on the ads manager. Creation or the first
 * enabling fetches the ad-type set, and a trigger then leads to Action, which compares the chosen
 * asset with that set and forwards the matching request. The set has to be fetched before an
 * action can choose a branch. Close and reward results come back later through callbacks handed
 * over with the request, and are passed on as designer events.
 */
#include "ads/triggers/AdHandler.h"

#include "ads/core/AdFieldRanges.h"
#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdTypesManager.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

// The flag is false until Awake captures it, so an error reported earlier is dropped.
void AdHandler::DebugLogError(const std::string& msg) const {
    if (isDebugBuild) engine::Log::Error(msg);
}

void AdHandler::Awake() {
    AdTrigger::Awake();
    // Captured before the early return, so a handler created disabled still has its log gate set
    // when it is enabled later.
    isDebugBuild = IsDebugBuildNow();
    if (!Enabled()) return;
    Guarded("Awake", [this] { FetchAdTypes(); });
}

// A throw here leaves _soAdTypes empty, so the next enabling tries the fetch again.
void AdHandler::FetchAdTypes() {
    EnsureAdsManager();
    SO_AdTypesManager* types = SO_AdTypesManager::Instance();
    if (!types) throw engine::MissingReferenceError("The ad types asset (SO_AdTypesManager) is missing");
    // The handler keeps its own copy of the set; an entry reassigned in the asset afterwards is
    // not seen by Is().
    _soAdTypes = types->SoAdTypes;
}

// Throws rather than returning an empty set, against which no comparison would mean anything.
const ClsSoAdTypes& AdHandler::Types() const {
    if (!_soAdTypes) throw engine::MissingReferenceError("The ad-type set has not been fetched");
    return *_soAdTypes;
}

void AdHandler::OnEnable() {
    Guarded("OnEnable", [this] {
        // A handler created while disabled fetches the set at its first enabling.
        if (!_soAdTypes) FetchAdTypes();
        // The action is requested before the auto-hide below, which may deactivate this very
        // object.
        if (ActionType == ActionTypes::OnEnable) PerformAction();
        // Availability is looked at once per enabling. An object hidden here does not come back by
        // itself when an ad loads later; something else has to activate it.
        if (Is(Types().RewardedAd) && FullscreenAdAction == FullscreenAdActions::Show && AutoHideRewardedAdIfNotLoaded)
            GetGameObject().SetActive(Manager().FncCheckRewardedAdAvailable(IncludedAdNetworks));
    });
}

void AdHandler::Action() {
    // Raised before the ad type is examined, so listeners run even when no branch below matches.
    RaiseIfWired(EventFunctions);
    const ClsSoAdTypes& types = Types();
    AdsManager& manager = Manager();
    // Armed ahead of the request because the manager's retry and scene-change steps read the armed
    // state. With the defaults, 3 attempts and 5 seconds, a show that keeps failing waits 5
    // seconds three times, 15 in all, before the manager gives up and schedules the scene a second
    // later; without internet it gives up at the next failure without waiting.
    if (LoadSceneAfterAdDisplay && (Is(types.AppOpenAd) || Is(types.InterstitialAd) || Is(types.InterstitialSplashAd) ||
                                    Is(types.RewardedAd) || Is(types.RewardedInterstitialAd)))
        manager.FncLoadSceneAfterAd(TargetSceneId, AdReloadDelay, Attempts);
    const bool load = FullscreenAdAction == FullscreenAdActions::Load;
    const bool show = FullscreenAdAction == FullscreenAdActions::Show;
    if (Is(types.BannerAd)) {
        if (BannerAction == BannerActions::Show)
            manager.FncShowBanner(IncludedAdNetworks, BannerType, BannerWidth, BannerHeight, BannerPosition,
                                  BannerPositionX, BannerPositionY);
        else if (BannerAction == BannerActions::Hide)
            manager.FncHideBanner();
        else if (BannerAction == BannerActions::Destroy)
            manager.FncDestroyBanner();
    } else if (Is(types.AppOpenAd)) {
        if (show) manager.FncShowAppOpenAd(IncludedAdNetworks);
        else if (load) manager.FncLoadAppOpenAd(IncludedAdNetworks);
    } else if (Is(types.InterstitialAd)) {
        if (load) {
            manager.FncLoadInterstitialAd(IncludedAdNetworks);
        } else if (show) {
            // The ad may close after this handler is destroyed, for instance by a scene change, so
            // the callback holds a Ref and does nothing once it no longer resolves. Capturing this
            // in the lambda would leave a dangling pointer.
            engine::Ref<AdHandler> self(this);
            // The callback goes with the request: the slot is the manager's to fill, when it accepts it.
            manager.FncShowInterstitialAd(IncludedAdNetworks, CloseCallback(this, [self] {
                if (AdHandler* live = self.Get()) live->InterstitialRewardAdCloseCallbackRecieved();
            }));
        }
    } else if (Is(types.InterstitialSplashAd)) {
        // No callback is passed for a splash ad, so its closing does not raise
        // InterstitialRewardAdCloseCallback from here.
        if (load) manager.FncLoadInterstitialSplashAd(IncludedAdNetworks);
        else if (show) manager.FncShowInterstitialSplashAd(IncludedAdNetworks);
    } else if (Is(types.RewardedAd)) {
        if (load) {
            manager.FncLoadRewardedAd(IncludedAdNetworks);
        } else if (show) {
            // Held as a Ref for the same reason as in the interstitial branch: the result can
            // arrive after the handler is gone.
            engine::Ref<AdHandler> self(this);
            // The callback goes with the request: the slot is the manager's to fill, when it accepts it.
            manager.FncShowRewardedAd(IncludedAdNetworks, ResultCallback(this, [self](AdShowResults result) {
                if (AdHandler* live = self.Get()) live->RewardCallbackHandler(result);
            }));
        }
    }
}

// Entered from the close callback after Action has returned, so it needs a Guarded call of its
// own.
void AdHandler::InterstitialRewardAdCloseCallbackRecieved() {
    Guarded("InterstitialRewardAdCloseCallbackRecieved", [this] { InterstitialRewardAdCloseCallback.Invoke(); });
}

// The three events share one type, so swapping them would still compile: keep the order finished,
// skipped, failed.
void AdHandler::RewardCallbackHandler(AdShowResults result) {
    RelayRewardResult(result, isDebugBuild, RewardAdCallbackResultFinished, RewardAdCallbackResultSkipped,
                      RewardAdCallbackResultFailed);
}

// The lambda runs during static initialisation, which registers the component without an explicit
// call. Each Range applies to the Field just before it, so the two must move together. The casts
// turn pointers to AdTrigger members into AdHandler ones, as the builder works on the derived
// type.
const bool AdHandler::registered_ = [] {
    engine::RegisterComponent<AdHandler>("VeltoAdScripts.AdHandler")
        .Field("IncludedAdNetworks", &AdHandler::IncludedAdNetworks)
        .Field("AdType", &AdHandler::AdType)
        .Field("SoAdType", &AdHandler::SoAdType)
        .Field("BannerAction", &AdHandler::BannerAction)
        .Field("BannerType", &AdHandler::BannerType)
        .Field("CustomBannerSize", &AdHandler::CustomBannerSize)
        .Field("BannerWidth", &AdHandler::BannerWidth)
        .Field("BannerHeight", &AdHandler::BannerHeight)
        .Field("BannerPosition", &AdHandler::BannerPosition)
        .Field("BannerPositionX", &AdHandler::BannerPositionX)
        .Field("BannerPositionY", &AdHandler::BannerPositionY)
        .Field("FullscreenAdAction", &AdHandler::FullscreenAdAction)
        .Field("ActionType", &AdHandler::ActionType)
        .Field("AutoHideRewardedAdIfNotLoaded", &AdHandler::AutoHideRewardedAdIfNotLoaded)
        .Field("ActionDelay", &AdHandler::ActionDelay)
        .Range(kSecondsRange)
        .Field("LoadSceneAfterAdDisplay", &AdHandler::LoadSceneAfterAdDisplay)
        .Field("TargetSceneId", &AdHandler::TargetSceneId)
        .Field("AdReloadDelay", &AdHandler::AdReloadDelay)
        .Range(kSecondsRange)
        .Field("Attempts", &AdHandler::Attempts)
        .Range(kAttemptsRange)
        .Field("EventFunctions", &AdHandler::EventFunctions)
        .Field("InterstitialRewardAdCloseCallback", &AdHandler::InterstitialRewardAdCloseCallback)
        .Field("RewardAdCallbackResultFinished", &AdHandler::RewardAdCallbackResultFinished)
        .Field("RewardAdCallbackResultSkipped", &AdHandler::RewardAdCallbackResultSkipped)
        .Field("RewardAdCallbackResultFailed", &AdHandler::RewardAdCallbackResultFailed)
        .Operation("FncPerformAction", static_cast<void (AdHandler::*)()>(&AdTrigger::FncPerformAction))
        .Operation("OnPointerClick", static_cast<void (AdHandler::*)()>(&AdTrigger::OnPointerClick));
    return true;
}();

}  // namespace VeltoAdScripts
