/*
 * Runs callbacks later, on the engine's scheduler or as coroutines on a component, and offers
 * small helpers for canvas groups, pausing and debug logging. A delayed call pairs its action with
 * a wait through DelayedCall and hands the routine to a runner: the _Sched calls to
 * Scheduler::Run, the _Unity calls to StartCoroutine on the component that HostOf picks. No state
 * is kept here, but PauseGame sets the global time scale, so it also holds up the pending delays
 * that count game time.
 */
#include "ads/fullscreen/StaticMethods.h"

#include <utility>

#include "ads/core/AdsManager.h"
#include "ads/core/DelayedCall.h"
#include "ads/core/Temp.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"
#include "engine/ui/CanvasGroup.h"

namespace VeltoAdScripts {

void StaticMethods::DelayMethod_Sched(std::function<void()> method, float delay, const engine::Ref<engine::GameObject>& go,
                                      std::optional<engine::RoutineHandle>) {
    engine::Scheduler::Run(DelayedFnc_Sched(std::move(method), delay), go.Get());
}

void StaticMethods::DelayMethodOneFrame_Sched(std::function<void()> method, const engine::Ref<engine::GameObject>& go,
                                              std::optional<engine::RoutineHandle>) {
    engine::Scheduler::Run(DelayedFncOneFrame_Sched(std::move(method)), go.Get());
}

void StaticMethods::DelayMethodWaitUntilDone_Sched(std::function<void()> method, std::function<void()> method2,
                                                   float delay, const engine::Ref<engine::GameObject>& go,
                                                   std::optional<engine::RoutineHandle> handle) {
    if (!handle) return;
    // The handle of the first routine links the two callbacks, so it has to be started before the
    // second is built. With a delay of 2, method runs after 2 seconds of game time and method2 on
    // a pass after that.
    engine::RoutineHandle first = engine::Scheduler::Run(DelayedFnc_Sched(std::move(method), delay), go.Get());
    engine::Scheduler::Run(DelayedFncWaitUntilDone_Sched(std::move(method2), first), go.Get());
}

// Callers get a reference and need no null check. A live mono wins and the manager is not even
// asked for, so passing one does not create it.
engine::Component& StaticMethods::HostOf(const engine::Ref<engine::Component>& mono) {
    if (engine::Component* host = mono.Get()) return *host;
    if (AdsManager* manager = AdsManager::Instance()) return *manager;
    throw engine::MissingReferenceError("No component to host the delayed call: none was given and there is no ads manager");
}

void StaticMethods::DelayMethod_Unity(std::function<void()> method, float delay, const engine::Ref<engine::Component>& mono) {
    HostOf(mono).StartCoroutine(DelayFnc_Unity(std::move(method), delay));
}

void StaticMethods::DelayMethodOneFrame_Unity(std::function<void()> method, const engine::Ref<engine::Component>& mono) {
    HostOf(mono).StartCoroutine(DelayFncOneFrame_Unity(std::move(method)));
}

void StaticMethods::DelayMethodRealtime_Unity(std::function<void()> method, float delay,
                                              const engine::Ref<engine::Component>& mono) {
    HostOf(mono).StartCoroutine(DelayedFncRealtime_Unity(std::move(method), delay));
}

void StaticMethods::DelayMethodUntil_Unity(std::function<void()> method, std::function<bool()> condition,
                                           const engine::Ref<engine::Component>& mono) {
    HostOf(mono).StartCoroutine(DelayedFncUntil_Unity(std::move(method), std::move(condition)));
}

void StaticMethods::ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg, bool isOn) {
    engine::CanvasGroup* group = cg.Get();
    if (!group) return;
    // The three values change together: with alpha alone at 0, an invisible group would still take
    // clicks.
    group->alpha = isOn ? 1.0f : 0.0f;
    group->interactable = isOn;
    group->blocksRaycasts = isOn;
}

// Calls are not counted: after two calls with true, a single call with false resumes the game.
void StaticMethods::PauseGame(bool isPaused) {
    engine::Time::SetTimeScale(isPaused ? 0.0f : 1.0f);
    engine::AudioListener::SetPause(isPaused);
}

// The flag is tested only after the caller has built the string, so costly messages cost the same
// with logging off.
void StaticMethods::DebugLog(const std::string& msg) {
    if (Temp::IsDebugBuild) engine::Log::Info(msg);
}

void StaticMethods::DebugLogError(const std::string& msg) {
    if (Temp::IsDebugBuild) engine::Log::Error(msg);
}

engine::Routine StaticMethods::DelayedFnc_Sched(std::function<void()> action, float delay) {
    return DelayedCall(engine::WaitForSeconds(delay), std::move(action));
}

engine::Routine StaticMethods::DelayedFncOneFrame_Sched(std::function<void()> action) {
    return DelayedCall(engine::NextFrame(), std::move(action));
}

// A handle without a value waits for nothing: none counts as finished.
engine::Routine StaticMethods::DelayedFncWaitUntilDone_Sched(std::function<void()> action,
                                                             std::optional<engine::RoutineHandle> handle) {
    return DelayedCall(engine::WaitUntilDone(handle.value_or(engine::RoutineHandle{})), std::move(action));
}

engine::Routine StaticMethods::DelayFnc_Unity(std::function<void()> action, float delay) {
    return DelayedCall(engine::WaitForSeconds(delay), std::move(action));
}

// Waits for the end of this frame, whereas DelayedFncOneFrame_Sched waits for the next one. The
// two are not interchangeable for an action that relies on the next frame having begun.
engine::Routine StaticMethods::DelayFncOneFrame_Unity(std::function<void()> action) {
    return DelayedCall(engine::WaitForEndOfFrame(), std::move(action));
}

// The wait to choose for an action that must run during PauseGame(true), such as the one that
// resumes the game; WaitForSeconds would not advance then.
engine::Routine StaticMethods::DelayedFncRealtime_Unity(std::function<void()> action, float delay) {
    return DelayedCall(engine::WaitForSecondsRealtime(delay), std::move(action));
}

// Whatever condition and action capture must stay valid until the condition turns true, as both
// are kept for the whole wait.
engine::Routine StaticMethods::DelayedFncUntil_Unity(std::function<void()> action, std::function<bool()> condition) {
    return DelayedCall(engine::WaitUntil(std::move(condition)), std::move(action));
}

}  // namespace VeltoAdScripts
