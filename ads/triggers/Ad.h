#pragma once

#include <string>
#include <vector>

#include "ads/core/AdFieldRanges.h"
#include "ads/core/AdNetworks.h"
#include "ads/core/FullscreenAdActions.h"
#include "ads/triggers/AdTrigger.h"
#include "engine/data/TypeRegistry.h"

namespace VeltoAdScripts {

// The base of the typed ad handlers, one class per ad type: the networks to ask, the full-screen
// action, the trigger and its delay. At creation an enabled handler makes sure the ads manager
// exists and initialises; at enabling it acts when its trigger is OnEnable. Main thread only.
class Ad : public AdTrigger {
public:
    // Passed to every ads-manager request; empty means the manager's own list.
    std::vector<AdNetworks> IncludedAdNetworks;
    // Load or Show, for the full-screen handlers.
    FullscreenAdActions FullscreenAdAction = FullscreenAdActions::Show;
    ActionTypes ActionType = ActionTypes::Click;
    // Seconds of real time between the trigger and the action.
    float ActionDelay = 0.0f;

protected:
    ActionTypes TriggerType() const override { return ActionType; }
    float TriggerDelay() const override { return ActionDelay; }
    void DebugLogError(const std::string& msg) const override;
    void DebugLog(const std::string& msg) const;

    void Awake() override;
    void OnEnable() override;
    // After the enabling trigger; the rewarded handler's auto-hide.
    virtual void AfterEnable() {}

    // Captured at creation from the platform's debug-build flag; gates the handler's log.
    bool isDebugBuild = false;
};

// The typed handlers that can change scene after their ad, with their designer event.
class SceneChangingAd : public Ad {
public:
    // Load target Scene After the Ad has been Displayed. If internet is not reachable then the
    // TargetScene will be loaded.
    bool LoadSceneAfterAdDisplay = false;
    int32_t TargetSceneId = 1;
    float AdReloadDelay = 5.0f;  // seconds of game time
    int32_t Attempts = 3;
    // Raised each time the handler acts.
    engine::UnityEvent EventFunctions;

protected:
    // Raises EventFunctions and arms the scene change when asked to.
    void BeginAction();
};

// Registers a field of a base class under the derived type.
template <class T, class B, class V>
engine::TypeBuilder<T>& BaseField(engine::TypeBuilder<T>& builder, const std::string& name, V B::*member) {
    return builder.Field(name, static_cast<V T::*>(member));
}

template <class T>
engine::TypeBuilder<T>& RegisterAdFields(engine::TypeBuilder<T>& b) {
    BaseField(b, "IncludedAdNetworks", &Ad::IncludedAdNetworks);
    BaseField(b, "FullscreenAdAction", &Ad::FullscreenAdAction);
    BaseField(b, "ActionType", &Ad::ActionType);
    BaseField(b, "ActionDelay", &Ad::ActionDelay).Range(kSecondsRange);
    return b.Operation("FncPerformAction", static_cast<void (T::*)()>(&AdTrigger::FncPerformAction))
        .Operation("OnPointerClick", static_cast<void (T::*)()>(&AdTrigger::OnPointerClick));
}

template <class T>
engine::TypeBuilder<T>& RegisterSceneChangeFields(engine::TypeBuilder<T>& b) {
    BaseField(b, "LoadSceneAfterAdDisplay", &SceneChangingAd::LoadSceneAfterAdDisplay);
    BaseField(b, "TargetSceneId", &SceneChangingAd::TargetSceneId);
    BaseField(b, "AdReloadDelay", &SceneChangingAd::AdReloadDelay).Range(kSecondsRange);
    return BaseField(b, "Attempts", &SceneChangingAd::Attempts).Range(kAttemptsRange);
}

}  // namespace VeltoAdScripts
