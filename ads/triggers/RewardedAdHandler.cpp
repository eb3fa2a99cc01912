#include "ads/triggers/RewardedAdHandler.h"

#include "ads/core/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

void RewardedAdHandler::OnTriggered() { Manager().FncFullpageAdCalled(); }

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
        manager.DlgRewardPlayer = [self](AdShowResults result) {
            if (RewardedAdHandler* live = self.Get()) live->RewardCallbackHandler(result);
        };
        manager.FncShowRewardedAd(IncludedAdNetworks);
    }
}

void RewardedAdHandler::RewardCallbackHandler(AdShowResults result) {
    Guarded("RewardCallbackHandler", [this, result] {
        if (!Enabled()) return;
        switch (result) {
            case AdShowResults::Finished:
                DebugLog("The ad was successfully shown.");
                RewardAdCallbackResultFinished.Invoke();
                break;
            case AdShowResults::Skipped:
                DebugLog("The ad was skipped before reaching the end.");
                RewardAdCallbackResultSkipped.Invoke();
                break;
            case AdShowResults::Failed:
                DebugLogError("The ad failed to be shown.");
                RewardAdCallbackResultFailed.Invoke();
                break;
        }
    });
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
