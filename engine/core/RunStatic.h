#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Identifies the application run in progress: each Engine is one run (tests make a fresh one
// each). 0 when no engine is current. Main thread only.
uint64_t CurrentRunId();

// A class-level value that lives for one application run, as a static field does in a program
// that starts afresh each time it is launched: in a new run it reads its initial value again.
// Declared as a static member (`static inline RunStatic<bool> isQuitting{false};`) and used like
// the value itself. Main thread only.
template <class T>
class RunStatic {
public:
    // constexpr where T allows, so that the value is ready before any dynamic initialisation.
    constexpr RunStatic() : initial_(), value_() {}
    constexpr RunStatic(T initial) : initial_(initial), value_(std::move(initial)) {}
    RunStatic(const RunStatic&) = delete;
    RunStatic& operator=(const RunStatic&) = delete;

    T& Value() const {
        const uint64_t run = CurrentRunId();
        if (run != run_) {
            value_ = initial_;
            run_ = run;
        }
        return value_;
    }
    operator T&() { return Value(); }
    operator const T&() const { return Value(); }
    T& operator*() const { return Value(); }
    T* operator->() const { return &Value(); }
    RunStatic& operator=(T value) {
        Value() = std::move(value);
        return *this;
    }

private:
    T initial_;
    // Read afresh in each run, even through a const access.
    mutable T value_;
    mutable uint64_t run_ = 0;
};

}  // namespace engine
