#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Identifies a started routine on either scheduler; 0 is none. Stale handles are harmless.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// What a suspended routine waits for. Durations are filled in by the runner that drives it, against
// its own clock, when the routine suspends.
struct RoutineWait {
    enum class Kind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Until, RoutineDone };
    Kind kind = Kind::None;
    float seconds = 0;             // ScaledSeconds, RealSeconds
    double resumeAt = 0;           // set by the runner
    uint64_t issuedFrame = 0;      // set by the runner: waits never end in the pass that issued them
    std::function<bool()> until;   // Until: evaluated once per frame
    RoutineHandle other;           // RoutineDone

    static RoutineWait Of(Kind k) {
        RoutineWait w;
        w.kind = k;
        return w;
    }
};

// A routine: a C++20 coroutine that `co_await`s the waits below. Created suspended; a runner
// (Component::StartCoroutine or Scheduler::Run) takes it and runs it at once to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    bool IsValid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Resumes to the next wait or the end. Rethrows what the body threw (the routine is then done).
    void Resume();
    RoutineWait& Wait() { return handle_.promise().wait; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait::Of(RoutineWait::Kind::NextFrame)};
}
// Seconds of scaled game time (frozen while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::ScaledSeconds);
    w.seconds = seconds;
    return {std::move(w)};
}
// Seconds of unscaled real time.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::RealSeconds);
    w.seconds = seconds;
    return {std::move(w)};
}
// The end of the current frame (after everything else in it, before destruction of marked objects).
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {RoutineWait::Of(RoutineWait::Kind::EndOfFrame)};
}
// Until the predicate returns true; it is evaluated once per frame, from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::Until);
    w.until = std::move(predicate);
    return {std::move(w)};
}
// Until the routine with that handle has finished (a none or stale handle counts as finished).
inline detail::WaitAwaiter WaitUntilDone(RoutineHandle other) {
    RoutineWait w = RoutineWait::Of(RoutineWait::Kind::RoutineDone);
    w.other = other;
    return {std::move(w)};
}

}  // namespace engine
