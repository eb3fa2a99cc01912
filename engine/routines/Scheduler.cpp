/*
 * Forwards to the current engine, whose global runner keeps the routines; nothing is stored here.
 */
#include "engine/routines/Scheduler.h"

#include "engine/core/Engine.h"

namespace engine {

RoutineHandle Scheduler::Run(Routine routine, GameObject* owner) {
    Engine& e = Engine::Current();
    return e.GlobalScheduler().Start(std::move(routine), nullptr, owner, owner != nullptr, e.SchedulerClocks());
}

void Scheduler::Kill(RoutineHandle handle) { Engine::Current().GlobalScheduler().Stop(handle); }

bool Scheduler::IsRunning(RoutineHandle handle) {
    Engine& e = Engine::Current();
    // Handles are unique across both runners, so asking one after the other cannot confuse two
    // routines.
    return e.GlobalScheduler().IsRunning(handle) || e.ComponentRoutines().IsRunning(handle);
}

double Scheduler::LocalTime() { return Engine::Current().SchedulerTime(); }

}  // namespace engine
