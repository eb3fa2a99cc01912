#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Calls handed over to be made later on the main thread, each inside an error boundary: whatever
// a call throws, std::exception or not, becomes one error line "<owner>: exception in <what>:
// <description>", and the calls after it are still made. A call is due at the start of the first
// frame after the one that asked for it (it never runs inside the asking call) whose real time has
// reached its delay; calls due together run in due order, then in the order they were asked. The
// engine's services that answer later (ad service, consent service) and the player's pointer
// input queue their callbacks here. Main thread only.
class DeferredCalls {
  public:
    struct Call {
        double due = 0;            // real time, seconds
        uint64_t issuedFrame = 0;  // never due in this frame
        uint64_t sequence = 0;     // 1, 2, ... in the order asked
        std::string what;          // names the call in error lines
        // The owner's own state change, made on the main thread before any call of the batch runs
        // (so a listener asking the owner sees what the callback reports); may be empty.
        std::function<void()> prepare;
        std::function<void()> run;  // may be empty
    };

    explicit DeferredCalls(std::string owner) : owner_(std::move(owner)) {}

    // Queues run after delaySeconds of real time (0: the next frame); returns its sequence number.
    uint64_t Add(float delaySeconds, std::string what, std::function<void()> run,
                 std::function<void()> prepare = {});
    // Drops a queued call; false when it is not queued (made already, or never asked).
    bool Cancel(uint64_t sequence);
    bool IsQueued(uint64_t sequence) const;
    size_t Size() const { return queued_.size(); }
    const std::string& Owner() const { return owner_; }

    // Takes the calls due now out of the queue, in order, and makes their prepare steps (each in
    // the boundary, logged). The caller runs them (on a worker thread, say) with RunAll.
    std::vector<Call> TakeDue();
    // Makes each call's run inside the boundary on the calling thread; returns the error lines
    // instead of writing them (a worker thread must not write to the log).
    std::vector<std::string> RunAll(std::vector<Call>& calls) const;
    // TakeDue, then RunAll here, with the error lines written to the log.
    void DeliverDue();

    // fn inside the boundary: true when it returned; otherwise the error line is written to the
    // log, or into *error when one is given.
    static bool RunGuarded(const std::string& owner, const std::string& what,
                           const std::function<void()>& fn, std::string* error = nullptr) noexcept;

  private:
    std::string owner_;
    std::vector<Call> queued_;
    uint64_t sequence_ = 0;
};

}  // namespace engine
