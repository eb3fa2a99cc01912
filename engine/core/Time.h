#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks, read by components. Values are those of the current frame; during a
// physics step DeltaTime() is the fixed step. Main thread only.
class Time {
public:
    // Scaled seconds since the previous frame (unscaled delta × time scale); fixed delta inside
    // FixedUpdate.
    static float DeltaTime();
    // Real seconds since the previous frame, capped at MaximumDeltaTime().
    static float UnscaledDeltaTime();
    // Scaled seconds since start, at the beginning of this frame.
    static float TimeSinceStart();
    // Real seconds since start (includes the current frame).
    static float RealtimeSinceStartup();
    static float UnscaledTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    // The global time scale; 0 freezes scaled waits, physics steps and anything moved by scaled
    // time; real-time waits go on.
    static float TimeScale();
    static void SetTimeScale(float scale);
    static uint64_t FrameCount();
};

}  // namespace engine
