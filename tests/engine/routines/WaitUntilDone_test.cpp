#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/routines/Scheduler.h"

using namespace engine;

namespace {

// Finishes on the second frame, when the waiter is already waiting.
Routine Finish(std::vector<std::string>* log, uint64_t* frame) {
    co_await NextFrame();
    co_await NextFrame();
    log->push_back("done");
    *frame = Time::FrameCount();
}

Routine Await(std::vector<std::string>* log, const RoutineHandle* other, uint64_t* frame) {
    co_await NextFrame();  // the awaited routine exists by now
    co_await WaitUntilDone(*other);
    log->push_back("after");
    *frame = Time::FrameCount();
}

// Whether the waiter stands before or after the routine it waits for in the scheduler's list, it
// resumes on the pass after the one in which that routine finished.
TEST(WaitUntilDone, ResumesOnTheNextPassWhateverTheListOrder) {
    for (bool waiterFirst : {false, true}) {
        Engine engine;
        std::vector<std::string> log;
        uint64_t doneFrame = 0, afterFrame = 0;
        RoutineHandle awaited;
        if (waiterFirst) {
            Scheduler::Run(Await(&log, &awaited, &afterFrame));
            awaited = Scheduler::Run(Finish(&log, &doneFrame));
        } else {
            awaited = Scheduler::Run(Finish(&log, &doneFrame));
            Scheduler::Run(Await(&log, &awaited, &afterFrame));
        }
        engine.Step(4);
        EXPECT_EQ(log, (std::vector<std::string>{"done", "after"})) << "waiter first: " << waiterFirst;
        EXPECT_EQ(afterFrame, doneFrame + 1) << "waiter first: " << waiterFirst;
    }
}

}  // namespace
