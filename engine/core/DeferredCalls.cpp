/*
 * Holds callbacks until their real time and a later frame have come, then makes them in a fixed
 * order. Add queues a call, TakeDue moves the due ones out and runs their prepare steps, and
 * RunAll or DeliverDue makes the calls themselves. Every prepare and run goes through RunGuarded,
 * so one that throws does not hold up the rest.
 */
#include "engine/core/DeferredCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

namespace engine {

uint64_t DeferredCalls::Add(float delaySeconds, std::string what, std::function<void()> run,
                            std::function<void()> prepare) {
    const Engine& engine = Engine::Current();
    Call call;
    call.due = engine.RealTime() + static_cast<double>(delaySeconds);
    call.issuedFrame = engine.FrameCount();
    call.sequence = ++sequence_;
    call.what = std::move(what);
    call.prepare = std::move(prepare);
    call.run = std::move(run);
    queued_.push_back(std::move(call));
    return sequence_;
}

// Finds only calls still queued: once TakeDue has taken a batch, a callback in it cannot cancel a
// later one of the same batch.
bool DeferredCalls::Cancel(uint64_t sequence) {
    auto found = std::find_if(queued_.begin(), queued_.end(),
                              [&](const Call& c) { return c.sequence == sequence; });
    if (found == queued_.end()) return false;
    queued_.erase(found);
    return true;
}

bool DeferredCalls::IsQueued(uint64_t sequence) const {
    return std::any_of(queued_.begin(), queued_.end(),
                       [&](const Call& c) { return c.sequence == sequence; });
}

std::vector<DeferredCalls::Call> DeferredCalls::TakeDue() {
    std::vector<Call> due;
    if (queued_.empty()) return due;
    const Engine& engine = Engine::Current();
    const double now = engine.RealTime();
    const uint64_t frame = engine.FrameCount();
    // A tiny tolerance, so that a latency of whole frames is not lost to rounding of real time.
    constexpr double kEpsilon = 1e-9;
    std::vector<Call> later;
    // With delay 0, a call asked in frame 5 is already due by time but stays queued until frame 6.
    // Those kept back hold their order.
    for (Call& c : queued_)
        (c.issuedFrame < frame && c.due <= now + kEpsilon ? due : later).push_back(std::move(c));
    // The queue is settled before any prepare runs, so a prepare may call Add or Cancel without
    // disturbing this pass.
    queued_.swap(later);
    // Sequence numbers differ, so calls with equal due times get a definite order although
    // std::sort is not stable.
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    // A prepare that throws is logged, and its call still stays in the batch to be run.
    for (Call& c : due)
        if (c.prepare) RunGuarded(owner_, c.what, c.prepare);
    return due;
}

std::vector<std::string> DeferredCalls::RunAll(std::vector<Call>& calls) const {
    std::vector<std::string> errors;
    for (Call& c : calls) {
        if (!c.run) continue;
        std::string error;
        if (!RunGuarded(owner_, c.what, c.run, &error)) errors.push_back(std::move(error));
    }
    return errors;
}

// The batch is local, so callbacks may add calls while it is walked; those wait for a later frame.
void DeferredCalls::DeliverDue() {
    std::vector<Call> due = TakeDue();
    // Each call is made and logged before the next, so the log keeps the order of what happened.
    for (Call& c : due)
        if (c.run) RunGuarded(owner_, c.what, c.run);
}

// An empty fn throws std::bad_function_call inside the boundary and is reported like any other
// exception.
bool DeferredCalls::RunGuarded(const std::string& owner, const std::string& what,
                               const std::function<void()>& fn, std::string* error) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        // Building or logging the line can throw as well; leaving this noexcept function that way
        // would end the process.
        try {
            std::string line = owner + ": exception in " + what + ": " + DescribeCurrentException();
            if (error)
                *error = std::move(line);
            else
                Log::Error(line);
        } catch (...) {
            // Out of memory while writing the line: the boundary still holds.
        }
        return false;
    }
}

}  // namespace engine
