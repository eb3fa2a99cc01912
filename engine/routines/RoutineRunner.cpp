#include "engine/routines/RoutineRunner.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

uint64_t NextRoutineId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

RoutineHandle RoutineRunner::Start(Routine routine, Component* host, GameObject* owner, bool bound,
                                   const Clocks& clocks) {
    if (!routine.IsValid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = NextRoutineId();
    entry->routine = std::move(routine);
    entry->host = host;
    entry->hosted = host != nullptr;
    entry->owner = owner;
    entry->bound = bound;
    Entry& e = *entry;
    RoutineHandle handle{e.id};
    entries_.push_back(std::move(entry));
    if (!StillAllowed(e) || !Step(e, clocks)) Kill(e);
    CompactIfIdle();
    return handle;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) Kill(*e);
    CompactIfIdle();
}

void RoutineRunner::StopAllHostedBy(const Component* host) {
    for (auto& e : entries_)
        if (e->hosted && e->host.Get() == host) Kill(*e);
    CompactIfIdle();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid()) return false;
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->dead;
    return false;
}

size_t RoutineRunner::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; });
}

void RoutineRunner::Clear() {
    for (auto& e : entries_) Kill(*e);
    CompactIfIdle();
}

bool RoutineRunner::StillAllowed(const Entry& e) const {
    if (e.hosted) {
        Component* host = e.host.Get();
        if (!host || !host->GetGameObject().ActiveInHierarchy()) return false;
    }
    if (e.bound) {
        GameObject* owner = e.owner.Get();
        if (!owner || !owner->ActiveInHierarchy()) return false;
    }
    return true;
}

bool RoutineRunner::WaitEnded(Entry& e, const Clocks& clocks, bool endOfFrame) const {
    RoutineWait& w = e.routine.Wait();
    using K = RoutineWait::Kind;
    if (endOfFrame) return w.kind == K::EndOfFrame;
    if (w.kind == K::EndOfFrame) return false;
    // A wait never ends in the frame that issued it, so even a delay of 0 defers to a later pass.
    if (w.issuedFrame >= clocks.frame) return false;
    switch (w.kind) {
        case K::None:
        case K::NextFrame: return true;
        case K::ScaledSeconds: return clocks.scaled >= w.resumeAt;
        case K::RealSeconds: return clocks.real >= w.resumeAt;
        case K::Until: return !w.until || w.until();
        // A routine that ended during this pass still counts as running until the pass is over,
        // so a waiter resumes on a later pass whether it stands before or after it in the list.
        case K::RoutineDone:
            if (std::find(endedThisPass_.begin(), endedThisPass_.end(), w.other.id) != endedThisPass_.end())
                return false;
            return !isRunning_ || !isRunning_(w.other);
        case K::EndOfFrame: return false;
    }
    return true;
}

bool RoutineRunner::Step(Entry& e, const Clocks& clocks) {
    // While a step runs, its entry (and the coroutine frame it runs on) must stay: whatever the
    // step stops, even its own routine, is only marked dead.
    stepping_++;
    try {
        e.routine.Resume();
    } catch (...) {
        stepping_--;
        std::string where = label_;
        if (Component* host = e.host.Get()) where = host->Describe();
        Log::Error(where + ": exception in routine: " + DescribeCurrentException());
        return false;
    }
    stepping_--;
    if (e.routine.Done()) return false;
    RoutineWait& w = e.routine.Wait();
    w.issuedFrame = clocks.frame;
    if (w.kind == RoutineWait::Kind::ScaledSeconds) w.resumeAt = clocks.scaled + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.resumeAt = clocks.real + w.seconds;
    return true;
}

void RoutineRunner::Pass(const Clocks& clocks, bool endOfFrame) {
    // A pass started from inside a step (a routine that ticks the engine) would walk the list the
    // outer pass walks: it does nothing.
    if (passing_ || stepping_ > 0) return;
    passing_ = true;
    // Routines started during the pass are appended and already ran their first step: skip them.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; i++) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        if (!StillAllowed(e)) {
            Kill(e);
            continue;
        }
        bool ended = false;
        try {
            ended = WaitEnded(e, clocks, endOfFrame);
        } catch (...) {
            Log::Error(label_ + ": exception in a routine's wait condition: " + DescribeCurrentException());
            Kill(e);
            continue;
        }
        if (ended && !Step(e, clocks)) {
            Kill(e);
            endedThisPass_.push_back(e.id);
        }
    }
    passing_ = false;
    endedThisPass_.clear();
    Compact();
}

void RoutineRunner::CompactIfIdle() {
    if (!passing_ && stepping_ == 0) Compact();
}

void RoutineRunner::Compact() {
    assert(!passing_ && stepping_ == 0 && "the routine list changes only while no routine runs");
    // Destroying a coroutine frame may destroy captured objects; move the dead out first so a
    // destructor that touches the runner finds a consistent list.
    if (!anyDead_) return;
    anyDead_ = false;
    const auto isDead = [](const auto& e) { return e->dead; };
    std::vector<std::unique_ptr<Entry>> dead;
    auto it = std::stable_partition(entries_.begin(), entries_.end(), std::not_fn(isDead));
    for (auto d = it; d != entries_.end(); ++d) dead.push_back(std::move(*d));
    entries_.erase(it, entries_.end());
}

}  // namespace engine
