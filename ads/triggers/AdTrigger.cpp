/*
 * Turns a click, a disabling or a script call into a guarded run of the subclass's Action(). Those
 * entry points check the enabled flag and the trigger type, then go through PerformAction, which
 * calls OnTriggered first and RunAction at once or after the delay. Results travel the other way,
 * through the callbacks built here, which a subclass hands to the ads manager with its request. An
 * exception derived from std::exception inside a guarded step ends in the subclass's
 * DebugLogError.
 */
#include "ads/triggers/AdTrigger.h"

#include <exception>

#include "ads/core/AdsManager.h"
#include "ads/fullscreen/StaticMethods.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace VeltoAdScripts {

void AdTrigger::Awake() {
    if (clicksHooked_) return;
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) return;
    // Set only once a Button is found: a repeated Awake then adds no second listener, which would
    // act twice per click, while an object that had no Button can still be hooked later.
    clicksHooked_ = true;
    // Held weakly: a click after the trigger is gone does nothing.
    engine::Ref<AdTrigger> self(this);
    button->onClick.AddListener([self] {
        if (AdTrigger* live = self.Get()) live->OnPointerClick();
    });
}

void AdTrigger::OnDisable() {
    // Its own flag still on: the object as a whole is going inactive or away.
    if (Enabled() && TriggerType() == ActionTypes::OnDisable) PerformAction();
}

void AdTrigger::FncPerformAction() {
    if (Enabled() && TriggerType() == ActionTypes::ViaScript) PerformAction();
}

void AdTrigger::OnPointerClick() {
    if (Enabled() && TriggerType() == ActionTypes::Click) PerformAction();
}

void AdTrigger::PerformAction() {
    Guarded("PerformAction", [this] {
        if (!Enabled()) return;
        // If this throws, the step ends here: no action runs and none is scheduled.
        OnTriggered();
        const float delay = TriggerDelay();
        if (delay > 0) {
            engine::Ref<AdTrigger> self(this);
            StaticMethods::DelayMethodRealtime_Unity(
                [self] {
                    if (AdTrigger* live = self.Get()) live->RunAction();
                },
                delay, self);
        } else {
            RunAction();
        }
    });
}

// Needs its own guard because a delayed call runs after the guard in PerformAction has returned.
// Without a delay, a failing action is caught here first and logged as "Exception in Action()".
void AdTrigger::RunAction() {
    Guarded("Action", [this] { Action(); });
}

bool AdTrigger::Guarded(const char* step, const std::function<void()>& body) const {
    try {
        body();
        return true;
    } catch (const std::exception&) {
        DebugLogError(std::string("Exception in ") + step + "()");
        return false;
    }
}

// Goes by the persistent count alone: at 0 the event is not invoked, even if code added listeners
// at run time.
void AdTrigger::RaiseIfWired(engine::UnityEvent& event) {
    if (event.GetPersistentEventCount() > 0) event.Invoke();
}

void AdTrigger::EnsureAdsManager() {
    if (engine::GameObject::FindObjectOfType<AdsManager>(true)) return;
    Manager().FncInitializeAdNetworks();
}

AdsManager& AdTrigger::Manager() {
    AdsManager* manager = AdsManager::Instance();
    if (!manager) throw engine::MissingReferenceError("There is no ads manager");
    return *manager;
}

bool AdTrigger::IsDebugBuildNow() { return engine::Application::IsDebugBuild(); }

void AdTrigger::RelayRewardResult(AdShowResults result, bool debugBuild, engine::UnityEvent& finished,
                                  engine::UnityEvent& skipped, engine::UnityEvent& failed) {
    // Capturing by reference holds because Guarded runs the body before it returns.
    Guarded("RewardCallbackHandler", [&] {
        if (!Enabled()) return;
        switch (result) {
            case AdShowResults::Finished:
                if (debugBuild) engine::Log::Info("The ad was successfully shown.");
                finished.Invoke();
                break;
            case AdShowResults::Skipped:
                if (debugBuild) engine::Log::Info("The ad was skipped before reaching the end.");
                skipped.Invoke();
                break;
            case AdShowResults::Failed:
                DebugLogError("The ad failed to be shown.");
                failed.Invoke();
                break;
        }
    });
}

MulticastCallback<AdShowResults> AdTrigger::ResultCallback(const AdTrigger* self, std::function<void(AdShowResults)> fn) {
    MulticastCallback<AdShowResults> callback;
    callback.Set({self, "RewardCallbackHandler"}, std::move(fn));
    return callback;
}

MulticastCallback<> AdTrigger::CloseCallback(const AdTrigger* self, std::function<void()> fn) {
    MulticastCallback<> callback;
    callback.Set({self, "InterstitialRewardAdCloseCallbackRecieved"}, std::move(fn));
    return callback;
}

}  // namespace VeltoAdScripts
