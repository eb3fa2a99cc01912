/*
 * Turns a trigger into an app-open load or show request for the included networks, after the
 * shared BeginAction step.
 */
#include "ads/triggers/AppOpenAdHandler.h"

#include "ads/core/AdsManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

void AppOpenAdHandler::Action() {
    BeginAction();
    // Any other action value sends no request, though BeginAction has already run by then.
    if (FullscreenAdAction == FullscreenAdActions::Load) Manager().FncLoadAppOpenAd(IncludedAdNetworks);
    else if (FullscreenAdAction == FullscreenAdActions::Show) Manager().FncShowAppOpenAd(IncludedAdNetworks);
}

const bool AppOpenAdHandler::registered_ = [] {
    auto b = engine::RegisterComponent<AppOpenAdHandler>("VeltoAdScripts.AppOpenAdHandler");
    RegisterAdFields(b);
    RegisterSceneChangeFields(b);
    BaseField(b, "EventFunctions", &SceneChangingAd::EventFunctions);
    return true;
}();

}  // namespace VeltoAdScripts
