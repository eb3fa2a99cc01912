#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class CanvasGroup;
class Component;
class GameObject;
}  // namespace engine

namespace VeltoAdScripts {

// Delayed calls for the ad framework and the game, and a few small shared operations. Each
// delayed call runs its action once, on the main thread, on a later pass than the call that
// scheduled it (even for a delay of 0), and never when its owner or host went away meanwhile.
// Nothing is handed back: the routines cannot be stopped by the caller. Main thread only.
class StaticMethods {
public:
    StaticMethods() = delete;

    // On the scheduler after delay seconds of game time (frozen at time scale 0); bound to go
    // when go is live. handle has no effect.
    static void DelayMethod_Sched(std::function<void()> method, float delay,
                                  const engine::Ref<engine::GameObject>& go = {},
                                  std::optional<engine::RoutineHandle> handle = std::nullopt);
    // On the scheduler's pass of the next frame; bound to go when go is live. handle has no
    // effect.
    static void DelayMethodOneFrame_Sched(std::function<void()> method,
                                          const engine::Ref<engine::GameObject>& go = {},
                                          std::optional<engine::RoutineHandle> handle = std::nullopt);
    // method after delay seconds of game time, then method2 on a later scheduler pass once the
    // first routine has finished; both bound to go when go is live. Without a handle value
    // nothing is scheduled; the value itself is not used.
    static void DelayMethodWaitUntilDone_Sched(std::function<void()> method, std::function<void()> method2,
                                               float delay, const engine::Ref<engine::GameObject>& go = {},
                                               std::optional<engine::RoutineHandle> handle = std::nullopt);

    // The component-runner calls are hosted by mono when it is live, else by the ads manager
    // (created on demand), so that they survive scene changes. Without either (only while the
    // application quits) nothing is scheduled and engine::MissingReferenceError is thrown.

    // After delay seconds of game time.
    static void DelayMethod_Unity(std::function<void()> method, float delay,
                                  const engine::Ref<engine::Component>& mono = {});
    // At the end of the current frame.
    static void DelayMethodOneFrame_Unity(std::function<void()> method,
                                          const engine::Ref<engine::Component>& mono = {});
    // After delay seconds of real time (they go on at time scale 0).
    static void DelayMethodRealtime_Unity(std::function<void()> method, float delay,
                                          const engine::Ref<engine::Component>& mono = {});
    // Once the condition is true; it is evaluated once per frame, from the next frame on.
    static void DelayMethodUntil_Unity(std::function<void()> method, std::function<bool()> condition,
                                       const engine::Ref<engine::Component>& mono = {});

    // Shows (alpha 1, interactable, blocking pointer input) or hides the group; nothing when the
    // group is none.
    static void ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg, bool isOn = true);
    // Time scale 0 and audio paused, or time scale 1 and audio playing; an earlier scale is not
    // restored.
    static void PauseGame(bool isPaused);
    // Written without a prefix, only when Temp::IsDebugBuild is set.
    static void DebugLog(const std::string& msg);
    static void DebugLogError(const std::string& msg);

private:
    static engine::Routine DelayedFnc_Sched(std::function<void()> action, float delay);
    static engine::Routine DelayedFncOneFrame_Sched(std::function<void()> action);
    static engine::Routine DelayedFncWaitUntilDone_Sched(std::function<void()> action,
                                                         std::optional<engine::RoutineHandle> handle);
    static engine::Routine DelayFnc_Unity(std::function<void()> action, float delay);
    static engine::Routine DelayFncOneFrame_Unity(std::function<void()> action);
    static engine::Routine DelayedFncRealtime_Unity(std::function<void()> action, float delay);
    static engine::Routine DelayedFncUntil_Unity(std::function<void()> action, std::function<bool()> condition);

    static engine::Component& HostOf(const engine::Ref<engine::Component>& mono);
};

}  // namespace VeltoAdScripts
