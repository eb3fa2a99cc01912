/*
 * Sends the same interstitial requests as the plain handler but leaves the manager's
 * DlgInterstitialRewardPlayer untouched.
 */
#include "ads/triggers/InterstitialSplashAdHandler.h"

#include "ads/core/AdsManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

// Reports the trigger before any delay, whether the action is a load, a show or neither.
void InterstitialSplashAdHandler::OnTriggered() { Manager().FncFullpageAdCalled(); }

void InterstitialSplashAdHandler::Action() {
    BeginAction();
    if (FullscreenAdAction == FullscreenAdActions::Load) Manager().FncLoadInterstitialAd(IncludedAdNetworks);
    else if (FullscreenAdAction == FullscreenAdActions::Show) Manager().FncShowInterstitialAd(IncludedAdNetworks);
}

const bool InterstitialSplashAdHandler::registered_ = [] {
    auto b = engine::RegisterComponent<InterstitialSplashAdHandler>("VeltoAdScripts.InterstitialSplashAdHandler");
    RegisterAdFields(b);
    RegisterSceneChangeFields(b);
    BaseField(b, "EventFunctions", &SceneChangingAd::EventFunctions);
    return true;
}();

}  // namespace VeltoAdScripts
