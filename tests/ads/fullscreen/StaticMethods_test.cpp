/*
 * Checks the static helpers for showing panels, pausing the game, delaying calls and writing debug
 * logs. A delayed call goes to one of two runners: the scheduler, where an optional owner object
 * can cancel it, or the coroutines of a host component, a part the ads manager takes when no host
 * is given. Calls that take a single action are listed in one table and run through the same
 * checks, at time scales 1 and 0 and with a null action. Later tests look at frame order,
 * cancelling and hosting. Each test builds its own Engine, and those that need the ads manager
 * create its fixture resources before that.
 */
#include "ads/fullscreen/StaticMethods.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using VeltoAdScripts::StaticMethods;

namespace {

// One way of calling ShowCanvasGroup and the state it must leave.
struct CanvasGroupCase {
    const char* name;
    bool useDefault;
    // Ignored when useDefault is set: the first case holds false here and still expects a visible
    // group, because the omitted argument means on.
    bool isOn;
    float alpha;
    // Expected value of both interactable and blocksRaycasts, which change together.
    bool flags;
};

TEST(StaticMethodsCanvasGroup, ShowsOrHidesTheWholeGroup) {
    const CanvasGroupCase cases[] = {
        {"isOn omitted shows", true, false, 1.0f, true},
        {"on", false, true, 1.0f, true},
        {"off", false, false, 0.0f, false},
    };
    for (const auto& c : cases) {
        Engine engine;
        auto* group = GameObject::Create("panel")->AddComponent<CanvasGroup>();
        // Start from the opposite state, so that every field has to change.
        group->alpha = c.alpha == 1.0f ? 0.0f : 1.0f;
        group->interactable = group->blocksRaycasts = !c.flags;
        if (c.useDefault) StaticMethods::ShowCanvasGroup(group);
        else StaticMethods::ShowCanvasGroup(group, c.isOn);
        EXPECT_EQ(group->alpha, c.alpha) << c.name;
        EXPECT_EQ(group->interactable, c.flags) << c.name;
        EXPECT_EQ(group->blocksRaycasts, c.flags) << c.name;
    }
}

// There are two ways to have no group: a Ref whose object was destroyed after the Ref was taken,
// and a Ref that was empty from the start. Both calls must return quietly.
TEST(StaticMethodsCanvasGroup, IgnoresAGroupThatIsGone) {
    Engine engine;
    GameObject* panel = GameObject::Create("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.25f;
    Ref<CanvasGroup> ref = group;
    GameObject::DestroyImmediate(panel);
    EXPECT_NO_THROW(StaticMethods::ShowCanvasGroup(ref, true));
    EXPECT_NO_THROW(StaticMethods::ShowCanvasGroup({}, false));
}

// Starting at 0.3 shows that resuming sets 1 instead of going back to the earlier scale. Code that
// needs its own scale after a pause has to save and restore it itself.
TEST(StaticMethodsPauseGame, FreezesTimeAndAudioThenResumesAtExactlyOne) {
    Engine engine;
    Time::SetTimeScale(0.3f);
    StaticMethods::PauseGame(true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::Pause());

    // Scaled time stands still while paused.
    const float before = Time::TimeSinceStart();
    // The frames still run, but each adds nothing to scaled time.
    engine.Step(5);
    EXPECT_EQ(Time::TimeSinceStart(), before);

    StaticMethods::PauseGame(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the scale before the pause is not restored";
    EXPECT_FALSE(AudioListener::Pause());
}

}  // namespace

// ---- delayed calls ----

#include <functional>
#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/Temp.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/routines/Scheduler.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

namespace {

using Access = VeltoAdScripts::AdsManagerTestAccess;
using VeltoAdScripts::AdsManager;
using Action = std::function<void()>;

// Calls `schedule` from its Update on the first frame, as game code does.
class Caller : public Component {
public:
    // Set by a test before the first frame and emptied by Update when it is called.
    std::function<void()> schedule;

protected:
    void Update() override {
        // The function is moved out before it is called, so it runs in one frame only, although
        // Update comes round every frame.
        if (schedule) std::exchange(schedule, nullptr)();
    }
};

// One way of delaying a single action. The action is passed in by the test, which may also hand
// over a null one.
struct DelayedCallCase {
    const char* name;
    std::function<void(Action)> schedule;
    // False for waits in scaled seconds, which never end while the scale is 0. True for waits on
    // frames, real time or a condition, and also for a delay of 0 s, which needs no scaled time to
    // pass.
    bool runsAtTimeScaleZero;
};

// The table is built before any Engine exists, and each case later gets a new one. The entries
// therefore look up AdsManager::Instance() only when they are called. The conditions of the two
// "until" entries hold from the start, so that the wait itself is what gets tested.
const DelayedCallCase kDelayedCalls[] = {
    {"DelayMethod_Sched 0.1 s", [](Action a) { StaticMethods::DelayMethod_Sched(a, 0.1f); }, false},
    {"DelayMethod_Sched 0 s", [](Action a) { StaticMethods::DelayMethod_Sched(a, 0.0f); }, true},
    {"DelayMethodOneFrame_Sched", [](Action a) { StaticMethods::DelayMethodOneFrame_Sched(a); }, true},
    {"DelayMethod_Unity 0.1 s", [](Action a) { StaticMethods::DelayMethod_Unity(a, 0.1f); }, false},
    {"DelayMethod_Unity 0 s", [](Action a) { StaticMethods::DelayMethod_Unity(a, 0.0f); }, true},
    {"DelayMethodOneFrame_Unity", [](Action a) { StaticMethods::DelayMethodOneFrame_Unity(a); }, true},
    {"DelayMethodRealtime_Unity 0.1 s", [](Action a) { StaticMethods::DelayMethodRealtime_Unity(a, 0.1f); }, true},
    {"DelayMethodUntil_Unity", [](Action a) { StaticMethods::DelayMethodUntil_Unity(a, [] { return true; }); }, true},
    {"DelayedFunction 0.1 s",
     [](Action a) { AdsManager::Instance()->StartCoroutine(Access::DelayedFunction(a, 0.1f)); }, false},
    {"DelayedFunctionRealtime 0.1 s",
     [](Action a) { AdsManager::Instance()->StartCoroutine(Access::DelayedFunctionRealtime(a, 0.1f)); }, true},
    {"DelayedFunctionUntil",
     [](Action a) { AdsManager::Instance()->StartCoroutine(Access::DelayedFunctionUntil(a, [] { return true; })); },
     true},
    {"DelayedMethodViaSched 0.1 s", [](Action a) { Scheduler::Run(Access::DelayedMethodViaSched(a, 0.1f)); }, false},
    {"DelayMethodForOneFrameViaSched", [](Action a) { Scheduler::Run(Access::DelayMethodForOneFrameViaSched(a)); },
     true},
};

// Runs every entry at both scales, each time in a new engine. The count of 0 straight after
// scheduling shows that even a delay of 0 s does not call the action on the spot, and the exact
// count after 20 frames also rules out a second run.
TEST(DelayedCalls, NeverRunInsideTheCallAndOnlyRealTimeAndFrameWaitsGoOnAtTimeScaleZero) {
    testsupport::AdFixtureResources resources;
    for (float timeScale : {1.0f, 0.0f}) {
        for (const auto& c : kDelayedCalls) {
            Engine engine;
            AdsManager::Instance();
            engine.Step(1);  // the manager's start-up resumes the game
            Time::SetTimeScale(timeScale);
            int runs = 0;
            c.schedule([&] { runs++; });
            EXPECT_EQ(runs, 0) << c.name;
            engine.Step(20);
            // At scale 1 everything runs. At scale 0 a scaled wait such as DelayMethod_Sched with
            // 0.1 s expects 0 runs, while the same call with 0 s expects 1.
            const bool expected = timeScale == 1.0f || c.runsAtTimeScaleZero;
            EXPECT_EQ(runs, expected ? 1 : 0) << c.name << " at time scale " << timeScale;
        }
    }
}

// A null action must neither throw when it is scheduled nor log an error when its wait ends.
TEST(DelayedCalls, ANullActionJustFinishes) {
    testsupport::AdFixtureResources resources;
    for (const auto& c : kDelayedCalls) {
        Engine engine;
        AdsManager::Instance();
        EXPECT_NO_THROW(c.schedule(nullptr)) << c.name;
        LogCapture log;
        engine.Step(20);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
        // The table's calls are spread over two runners, so both counts are added. A sum of 0
        // means that the routine has ended and is not left waiting.
        EXPECT_EQ(engine.GlobalScheduler().Count() + engine.ComponentRoutines().Count(), 0u) << c.name;
    }
}

// Both calls are made inside Update, when the end of that frame is still to come. The component
// runner acts at that end, the scheduler only in the next frame: called in frame 1, they run in
// frames 1 and 2.
TEST(DelayedCalls, OneFrameOnTheComponentRunnerIsThisFramesEndOnTheSchedulerTheNextFrame) {
    Engine engine;
    auto* caller = GameObject::Create("caller")->AddComponent<Caller>();
    // 0 stands for "not run", which is why the test first asserts that calledAt has changed.
    uint64_t calledAt = 0, unityAt = 0, schedAt = 0;
    caller->schedule = [&] {
        calledAt = Time::FrameCount();
        StaticMethods::DelayMethodOneFrame_Unity([&] { unityAt = Time::FrameCount(); }, caller);
        StaticMethods::DelayMethodOneFrame_Sched([&] { schedAt = Time::FrameCount(); });
    };
    engine.Step(3);
    ASSERT_NE(calledAt, 0u);
    EXPECT_EQ(unityAt, calledAt);
    EXPECT_EQ(schedAt, calledAt + 1);
}

// Owner and host are checked while the call waits, not just when it is made. Deactivating cancels
// as firmly as destroying does.
TEST(DelayedCalls, AGoneOwnerOrHostCancelsTheCall) {
    const struct {
        const char* name;
        bool destroy;  // else deactivate
        bool scheduler;
    } cases[] = {
        {"scheduler, owner destroyed", true, true},
        {"scheduler, owner deactivated", false, true},
        {"component runner, host destroyed", true, false},
        {"component runner, host deactivated", false, false},
    };
    for (const auto& c : cases) {
        Engine engine;
        GameObject* owner = GameObject::Create("owner");
        auto* host = owner->AddComponent<Caller>();
        int runs = 0;
        if (c.scheduler) StaticMethods::DelayMethod_Sched([&] { runs++; }, 0.1f, owner);
        else StaticMethods::DelayMethodRealtime_Unity([&] { runs++; }, 0.1f, host);
        // The call has to be waiting already when its owner goes; an owner gone before the call is
        // the next test's subject.
        engine.Step(1);
        if (c.destroy) GameObject::Destroy(owner);
        else owner->SetActive(false);
        engine.Step(20);
        EXPECT_EQ(runs, 0) << c.name;
    }
}

// In contrast to an owner lost during the wait, one that was gone beforehand counts as no owner at
// all: nothing is left to cancel the calls, and both run.
TEST(DelayedCalls, AnOwnerAlreadyGoneLeavesTheCallUnbound) {
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    Ref<GameObject> ref = owner;
    GameObject::DestroyImmediate(owner);
    int runs = 0;
    StaticMethods::DelayMethod_Sched([&] { runs++; }, 0.1f, ref);
    StaticMethods::DelayMethodOneFrame_Sched([&] { runs++; }, ref);
    engine.Step(20);
    EXPECT_EQ(runs, 2);
}

// Without a handle argument the helper schedules nothing and neither action runs. Both attempts
// write to the same vector, so the final comparison also shows that the first left no trace.
TEST(DelayedCalls, WaitUntilDoneRunsTheSecondActionOnALaterPassAndNeedsAHandle) {
    Engine engine;
    std::vector<std::string> order;
    uint64_t firstAt = 0, secondAt = 0;
    StaticMethods::DelayMethodWaitUntilDone_Sched([&] { order.push_back("method"); }, [&] { order.push_back("method2"); },
                                                  0.1f);
    EXPECT_EQ(engine.GlobalScheduler().Count(), 0u) << "no handle: nothing is scheduled";

    // An empty RoutineHandle is enough; what matters is that one is passed.
    StaticMethods::DelayMethodWaitUntilDone_Sched(
        [&] {
            order.push_back("method");
            firstAt = Time::FrameCount();
        },
        [&] {
            order.push_back("method2");
            secondAt = Time::FrameCount();
        },
        0.1f, {}, RoutineHandle{});
    engine.Step(20);
    EXPECT_EQ(order, (std::vector<std::string>{"method", "method2"}));
    // The second action follows in the frame after the first, never in the same one.
    EXPECT_EQ(secondAt, firstAt + 1);
}

// Both actions raise the same counter, so 0 means that losing the owner stops the first and with
// it the second.
TEST(DelayedCalls, WaitUntilDoneWithItsOwnerGoneRunsNeither) {
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    int runs = 0;
    StaticMethods::DelayMethodWaitUntilDone_Sched([&] { runs++; }, [&] { runs++; }, 0.1f, owner, RoutineHandle{});
    engine.Step(1);
    GameObject::Destroy(owner);
    engine.Step(20);
    EXPECT_EQ(runs, 0);
}

// No manager is asked for beforehand. The helper needs a host, so the call creates one, and that
// host must outlive the scene change for the action to run.
TEST(DelayedCalls, WithoutAHostTheAdsManagerHostsItAcrossSceneChanges) {
    testsupport::AdFixtureResources resources;
    Engine engine;
    SceneManager::AddScene("A", [] {});
    SceneManager::AddScene("B", [] {});
    engine.Boot(0);
    engine.Step(1);
    int runs = 0;
    StaticMethods::DelayMethodRealtime_Unity([&] { runs++; }, 0.2f);
    ASSERT_NE(AdsManager::Instance(), nullptr) << "created on demand to host the call";
    SceneManager::LoadScene(1);
    // With the scale at 0 only real time can complete the 0.2 s wait.
    Time::SetTimeScale(0);
    engine.Step(20);
    EXPECT_EQ(runs, 1);
}

TEST(DelayedCalls, WithoutAHostOrAManagerTheCallerIsTold) {
    testsupport::AdFixtureResources resources;
    Engine engine;
    AdsManager::Instance();
    Application::Quit();
    engine.Step(1);
    EXPECT_THROW(StaticMethods::DelayMethod_Unity([] {}, 0.1f), MissingReferenceError);
}

// The flag is read at each log call: the second round turns it off in the same process and expects
// silence, for errors as well as for traces.
TEST(StaticMethodsLog, WritesOnlyWhenTheDebugFlagIsSet) {
    for (bool debug : {true, false}) {
        Engine engine;
        VeltoAdScripts::Temp::IsDebugBuild = debug;
        LogCapture log;
        StaticMethods::DebugLog("trace");
        StaticMethods::DebugLogError("trouble");
        EXPECT_EQ(log.Has(LogLevel::Info, "trace"), debug);
        EXPECT_EQ(log.Has(LogLevel::Error, "trouble"), debug);
    }
}

}  // namespace
