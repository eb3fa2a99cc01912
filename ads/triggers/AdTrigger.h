#pragma once

#include <functional>
#include <string>

#include "ads/core/ActionTypes.h"
#include "ads/core/AdShowResults.h"
#include "ads/core/MulticastCallback.h"
#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"

namespace VeltoAdScripts {

class AdsManager;

// What every ad trigger component shares: when it acts (a click on the Button of its own object,
// its enabling, its disabling, or a script's FncPerformAction), the optional delay in real time
// before the action, and the designer events it raises. Each kind says what its action asks of the
// ads manager. Main thread only.
class AdTrigger : public engine::Component {
public:
    // Acts when the component is enabled and its trigger is ViaScript.
    void FncPerformAction();
    // The click on the object's on-screen element: acts when enabled and the trigger is Click.
    void OnPointerClick();

protected:
    virtual ActionTypes TriggerType() const = 0;
    virtual float TriggerDelay() const = 0;
    // The request itself: what the kind asks of the ads manager.
    virtual void Action() = 0;
    // At trigger time, before any delay.
    virtual void OnTriggered() {}
    // The kind's error log (gated on its debug flag).
    virtual void DebugLogError(const std::string& msg) const = 0;

    // Hooks the click listener on the Button of the same object, when there is one.
    void Awake() override;
    void OnDisable() override;

    // Runs the action at once, or after the delay (real time, hosted by this component); each
    // trigger schedules its own action.
    void PerformAction();
    // Runs the step under the kind's catch-all, which logs "Exception in <step>()".
    bool Guarded(const char* step, const std::function<void()>& body) const;
    // Raises the event when it has a listener wired in the scene.
    static void RaiseIfWired(engine::UnityEvent& event);
    // Ensures the ads manager at creation: when none exists among the loaded objects, creates it
    // and initialises the ad networks.
    static void EnsureAdsManager();
    // The one ads manager; throws engine::MissingReferenceError when there can be none.
    static AdsManager& Manager();
    static bool IsDebugBuildNow();
    // A rewarded video's result to its event, with its log line; ignored while disabled.
    // debugBuild gates the info lines.
    void RelayRewardResult(AdShowResults result, bool debugBuild, engine::UnityEvent& finished,
                           engine::UnityEvent& skipped, engine::UnityEvent& failed);
    // The callbacks a handler's request carries, named after the handler and its result operation
    // (so that a show tells whose request it is).
    static MulticastCallback<AdShowResults> ResultCallback(const AdTrigger* self, std::function<void(AdShowResults)> fn);
    static MulticastCallback<> CloseCallback(const AdTrigger* self, std::function<void()> fn);

private:
    void RunAction();
    bool clicksHooked_ = false;
};

}  // namespace VeltoAdScripts
