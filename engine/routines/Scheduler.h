#pragma once

#include "engine/routines/Routine.h"

namespace engine {

class GameObject;

// The global resumable-routine scheduler: routines not tied to a component. Its pass runs after
// the component routines each frame, and its clock advances by the frame's scaled delta (so its
// second-waits freeze at time scale 0). Waits: WaitForSeconds (on its clock), NextFrame,
// WaitUntilDone. Main thread only.
class Scheduler {
public:
    // Starts the routine and runs it at once up to its first wait. With an owner, the routine is
    // bound to it: before every step the owner must still exist and be active in the hierarchy,
    // else the routine ends without running the step.
    static RoutineHandle Run(Routine routine, GameObject* owner = nullptr);
    // Ends the routine; harmless for a finished, stale or none handle.
    static void Kill(RoutineHandle handle);
    static bool IsRunning(RoutineHandle handle);
    // Seconds on the scheduler's clock.
    static double LocalTime();
};

}  // namespace engine
