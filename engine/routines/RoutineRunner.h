#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {

class Component;
class GameObject;

// Drives routines for one scheduler: the per-component runner or the global scheduler.
// Main thread only. A routine ends when its body returns, when it is stopped by handle, when its
// host component's object is no longer active, or when its bound owner object is gone or inactive.
class RoutineRunner {
public:
    struct Clocks {
        double scaled = 0;  // seconds of this runner's scaled clock
        double real = 0;    // seconds of real time since start
        uint64_t frame = 0; // the current frame number
    };
    using IsRunningQuery = std::function<bool(RoutineHandle)>;

    explicit RoutineRunner(std::string label) : label_(std::move(label)) {}

    // Runs the routine at once up to its first wait. host: the component that hosts it (may be
    // none); owner: the object it is bound to, checked before every step (bound = true).
    RoutineHandle Start(Routine routine, Component* host, GameObject* owner, bool bound,
                        const Clocks& clocks);
    void Stop(RoutineHandle handle);
    void StopAllHostedBy(const Component* host);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait has ended. endOfFrame: the end-of-frame pass, which resumes
    // only end-of-frame waits; the regular pass resumes all the others.
    void Pass(const Clocks& clocks, bool endOfFrame);
    void Clear();
    size_t Count() const;

    // Answers RoutineDone waits about routines of other runners too.
    void SetIsRunningQuery(IsRunningQuery query) { isRunning_ = std::move(query); }

private:
    struct Entry {
        uint64_t id = 0;
        Routine routine;
        Ref<Component> host;
        bool hosted = false;
        Ref<GameObject> owner;
        bool bound = false;
        bool dead = false;
    };

    void Kill(Entry& e) {
        e.dead = true;
        anyDead_ = true;
    }
    bool StillAllowed(const Entry& e) const;
    bool WaitEnded(Entry& e, const Clocks& clocks, bool endOfFrame) const;
    // Steps once; returns false when the routine has ended (finished, threw).
    bool Step(Entry& e, const Clocks& clocks);
    // Drops dead entries, unless a pass or a step is under way (the list is locked then: it is
    // walked by index, and a running step's own entry must outlive the step).
    void CompactIfIdle();
    void Compact();

    std::string label_;
    std::vector<std::unique_ptr<Entry>> entries_;
    IsRunningQuery isRunning_;
    bool passing_ = false;
    int stepping_ = 0;  // steps under way (a first step may start another routine)
    bool anyDead_ = false;  // an entry was marked dead since the last compaction
    std::vector<uint64_t> endedThisPass_;  // routines that finished in the pass under way
};

// Allocates routine handles, unique across both runners.
uint64_t NextRoutineId();

}  // namespace engine
