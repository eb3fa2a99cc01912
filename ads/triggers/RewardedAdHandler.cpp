/*
 * Sends rewarded-video load and show requests to the ads manager and routes the result of a show
 * to one of three designer events. A result comes back through a weakly held callback to
 * RewardCallbackHandler, which leaves the choice of event to the base class. Enabling the
 * component can also switch its whole object off.
 */
#include "ads/triggers/RewardedAdHandler.h"

#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

void RewardedAdHandler::OnTriggered() { Manager().FncFullpageAdCalled(); }

// The availability check runs at enabling only, so an ad that loads later does not bring a hidden
// object back through this method. Load handlers are left as they are.
void RewardedAdHandler::AfterEnable() {
    if (FullscreenAdAction == FullscreenAdActions::Show && _autoHideRewardedAdIfNotLoaded)
        GetGameObject().SetActive(Manager().FncCheckRewardedAdAvailable(IncludedAdNetworks));
}

void RewardedAdHandler::Action() {
    BeginAction();
    AdsManager& manager = Manager();
    if (FullscreenAdAction == FullscreenAdActions::Load) {
        manager.FncLoadRewardedAd(IncludedAdNetworks);
    } else if (FullscreenAdAction == FullscreenAdActions::Show) {
        engine::Ref<RewardedAdHandler> self(this);
        // The callback goes with the request: the slot is the manager's to fill, when it accepts it.
        manager.FncShowRewardedAd(IncludedAdNetworks, ResultCallback(this, [self](AdShowResults result) {
            if (RewardedAdHandler* live = self.Get()) live->RewardCallbackHandler(result);
        }));
    }
}

void RewardedAdHandler::RewardCallbackHandler(AdShowResults result) {
    // The three events share one type, so swapping them would still compile: the order must stay
    // finished, skipped, failed.
    RelayRewardResult(result, isDebugBuild, RewardAdCallbackResultFinished, RewardAdCallbackResultSkipped,
                      RewardAdCallbackResultFailed);
}

const bool RewardedAdHandler::registered_ = [] {
    auto b = engine::RegisterComponent<RewardedAdHandler>("VeltoAdScripts.RewardedAdHandler");
    RegisterAdFields(b);
    b.Field("_autoHideRewardedAdIfNotLoaded", &RewardedAdHandler::_autoHideRewardedAdIfNotLoaded);
    RegisterSceneChangeFields(b);
    BaseField(b, "EventFunctions", &SceneChangingAd::EventFunctions);
    b.Field("RewardAdCallbackResultFinished", &RewardedAdHandler::RewardAdCallbackResultFinished)
        .Field("RewardAdCallbackResultSkipped", &RewardedAdHandler::RewardAdCallbackResultSkipped)
        .Field("RewardAdCallbackResultFailed", &RewardedAdHandler::RewardAdCallbackResultFailed);
    return true;
}();

}  // namespace VeltoAdScripts
