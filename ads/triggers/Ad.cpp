/*
 * Gives the typed ad handlers their shared start-up, enabling and gated logging, and the
 * scene-changing ones their first step.
 */
#include "ads/triggers/Ad.h"

#include "ads/core/AdsManager.h"
#include "engine/core/Log.h"

namespace VeltoAdScripts {

void Ad::DebugLogError(const std::string& msg) const {
    if (isDebugBuild) engine::Log::Error(msg);
}

void Ad::DebugLog(const std::string& msg) const {
    if (isDebugBuild) engine::Log::Info(msg);
}

void Ad::Awake() {
    AdTrigger::Awake();
    // Set before the guarded step, because messages logged while the flag is still false are
    // dropped.
    isDebugBuild = IsDebugBuildNow();
    Guarded("Awake", [this] {
        if (Enabled()) EnsureAdsManager();
    });
}

void Ad::OnEnable() {
    Guarded("OnEnable", [this] {
        if (ActionType == ActionTypes::OnEnable) PerformAction();
        AfterEnable();
    });
}

void SceneChangingAd::BeginAction() {
    RaiseIfWired(EventFunctions);
    // Listeners have run by now, so changes they make to these fields count.
    if (LoadSceneAfterAdDisplay) Manager().FncLoadSceneAfterAd(TargetSceneId, AdReloadDelay, Attempts);
}

}  // namespace VeltoAdScripts
