#pragma once

#include <functional>
#include <utility>

#include "engine/routines/Routine.h"

namespace VeltoAdScripts {

// The one way the ad framework defers work: a routine whose first step issues one wait and which,
// when that wait ends, calls the action once (a null action is skipped) and finishes. Starting it
// on either scheduler runs that first step, so the action never runs inside the scheduling call.
// Wait is one of the engine's waits (WaitForSeconds, NextFrame, WaitUntil, ...).
template <class Wait>
engine::Routine DelayedCall(Wait wait, std::function<void()> action) {
    co_await std::move(wait);
    // Taken before the call, so the routine holds nothing of it while it runs.
    std::function<void()> taken = std::move(action);
    if (taken) taken();
}

}  // namespace VeltoAdScripts
