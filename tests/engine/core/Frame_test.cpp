/*
 * Drives a real Engine frame by frame through Tick and Step and pins down what a frame does: the
 * order of component moments, deferred destruction, scene loads, routine waits and quitting.
 * Recorder components write entries such as "a:Update" into the fixture's journal, and a test
 * compares that journal with the sequence it expects; clearing it between ticks limits the next
 * comparison to what came after. Frame lengths matter: the fixed step is 0.02 s, so a tick of 0.01
 * s leaves half a step in the accumulator for the next tick to complete. The closing test keeps no
 * journal and counts calls in components of its own.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/routines/Scheduler.h"
#include "tests/support/Recorder.h"

using namespace engine;
using testsupport::Recorder;

namespace {

struct EngineTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still records
    Engine engine;

    // The journal without fixed steps, for tests about other moments.
    std::vector<std::string> NoFixed() const {
        std::vector<std::string> out;
        for (auto& e : journal)
            if (e.find(":FixedUpdate") == std::string::npos) out.push_back(e);
        return out;
    }

    // Init comes after AddComponent, so on an active object Awake and OnEnable have already run
    // and leave no entry. Under an inactive parent, or inside a scene builder, those two moments
    // come later and are recorded.
    Recorder* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        auto* r = o->AddComponent<Recorder>();
        r->Init(&journal, name);
        return r;
    }
};

// Inside one frame: a late component's creation and enable run at once, Start before the first
// fixed step and Update, and fixed steps only as often as the scaled time holds them.
TEST_F(EngineTest, FrameOrderAndLifecycle) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>();
    r->Init(&journal, "a");  // Awake and OnEnable ran inside AddComponent, before Init
    engine.Tick(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update"}));
    journal.clear();
    engine.Tick(0.01f);  // half a fixed step: no FixedUpdate
    EXPECT_EQ(journal, (std::vector<std::string>{"a:Update"}));
    journal.clear();
    engine.Tick(0.03f);  // accumulator 0.04: two fixed steps
    EXPECT_EQ(journal, (std::vector<std::string>{"a:FixedUpdate", "a:FixedUpdate", "a:Update"}));
}

// Activity is inherited: switching the parent on or off decides whether the child gets its
// moments, though the child's own flag is never touched.
TEST_F(EngineTest, InactiveObjectsAndDisabledComponentsDeferTheirMoments) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Recorder* child = Make("child", parent);
    EXPECT_TRUE(journal.empty()) << "an inactive object's components are created when first activated";

    GameObject* other = GameObject::Create("other");
    auto* disabled = other->AddComponent<Recorder>();
    // Disabled before Init hands it the journal, and never enabled again, so no entry of "other"
    // may show up in the comparisons below.
    disabled->SetEnabled(false);
    disabled->Init(&journal, "other");
    journal.clear();

    // Creation and enable run inside SetActive, before any frame; Start waits for the next Tick.
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Awake", "child:OnEnable"}));
    journal.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:Start", "child:Update"}));
    journal.clear();
    parent->SetActive(false);
    // This tick completes a fixed step (0.01 + 0.01 = 0.02), yet the inactive child gets neither
    // FixedUpdate nor Update.
    engine.Tick(0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:OnDisable"}));
    EXPECT_FALSE(child->IsActiveAndEnabled());
}

TEST_F(EngineTest, CreationRunsForDisabledComponentOfActiveObjectButEnableDoesNot) {
    GameObject* o = GameObject::Create("o");
    // Between BeginBuild and EndBuild the creation moments are held back. That gives Init and
    // SetEnabled(false) time to take effect, so Awake reaches the journal and OnEnable is skipped.
    engine.BeginBuild();
    auto* r = o->AddComponent<Recorder>();
    r->Init(&journal, "o");
    r->SetEnabled(false);
    engine.EndBuild();
    EXPECT_EQ(journal, (std::vector<std::string>{"o:Awake"}));
}

TEST_F(EngineTest, WeakReferencesReadNoneAfterDestroy) {
    Recorder* r = Make("victim");
    // Both references are taken while the object lives. They must turn false by themselves once it
    // is gone, for the component as well as for its object.
    Ref<GameObject> obj = &r->GetGameObject();
    Ref<Recorder> comp = r;
    GameObject::Destroy(obj.Get());
    EXPECT_TRUE(obj) << "Destroy waits for the end of the frame";
    engine.Tick(0.01f);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_THROW(obj->Name(), MissingReferenceError);
    EXPECT_EQ(journal.back(), "victim:OnDestroy");
    // A reference that never pointed anywhere throws the same error on use as one whose object was
    // destroyed.
    Ref<GameObject> never;
    EXPECT_THROW(*never, MissingReferenceError);
}

// The engine's list of objects keeps creation order through destructions in the middle of it,
// with and without reads in between, and holds no destroyed object.
TEST_F(EngineTest, TheObjectListKeepsCreationOrderThroughDestructions) {
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& o : engine.Objects()) out.push_back(o->Name());
        return out;
    };
    std::vector<GameObject*> made;
    for (const char* name : {"a", "b", "c", "d", "e"}) made.push_back(GameObject::Create(name));
    // c1 is a child of c, so destroying made[2] below must take it along: Find("c1") returns null
    // at the end.
    GameObject::Create("c1", made[2]);
    GameObject::DestroyImmediate(made[1]);
    GameObject::DestroyImmediate(made[2]);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "d", "e"}));
    // No read of the list happens between these three calls, so an append, a removal at the front
    // and another append have to come out right together: a, d, e becomes d, e, f, g.
    GameObject::Create("f");
    GameObject::DestroyImmediate(made[0]);
    GameObject::Create("g");
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "e", "f", "g"}));
    EXPECT_EQ(GameObject::Find("c1"), nullptr);
    EXPECT_EQ(GameObject::Find("g")->Name(), "g");
}

TEST_F(EngineTest, ErrorBoundaryLogsAndTheFrameGoesOn) {
    LogCapture capture;
    Recorder* bad = Make("bad");
    bad->throwInUpdate = true;
    // Created after the throwing component and therefore updated after it: its entry at the end of
    // the journal proves that the walk went on.
    Make("good");
    engine.Tick(0.01f);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "on 'bad': exception in Update: boom"));
    EXPECT_EQ(journal.back(), "good:Update");
}

// Empty subclasses are enough here, because the execution order is looked up by type and each has
// its own typeid.
struct Early : Recorder {};
struct Late : Recorder {};

TEST_F(EngineTest, ExecutionOrderIsPerTypeThenCreationOrder) {
    // Registered orders are looked up by type; these test types use the registry directly.
    engine::TypeInfo early;
    early.name = "TestEarly";
    early.type = typeid(Early);
    early.executionOrder = -10;
    engine::TypeRegistry::Add(early);
    GameObject* o = GameObject::Create("o");
    // Added as late, early, plain. The order of -10 moves early to the front, while the other two
    // keep the order in which they were added.
    o->AddComponent<Late>()->Init(&journal, "late");
    o->AddComponent<Early>()->Init(&journal, "early");
    o->AddComponent<Recorder>()->Init(&journal, "plain");
    // The first tick carries the Start entries, which are cleared away. The second completes a
    // fixed step, which is why the comparison goes through NoFixed.
    engine.Tick(0.01f);
    journal.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(NoFixed(), (std::vector<std::string>{"early:Update", "late:Update", "plain:Update"}));
}

TEST_F(EngineTest, SceneLoadTakesEffectNextFrameAndKeepsPersistentObjects) {
    GameObject* kept = nullptr;
    SceneManager::AddScene("A", [&] {
        Make("inA");
        kept = GameObject::Create("kept");
        GameObject::DontDestroyOnLoad(kept);
    });
    SceneManager::AddScene("B", [&] { Make("inB"); });
    engine.Boot(0);
    engine.Tick(0.01f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "A");
    // A weak reference, since the raw pointer could not tell whether the object survived the load.
    Ref<GameObject> keptRef = kept;
    SceneManager::LoadScene(1);
    // LoadScene only files a request: until the next Tick, scene A stays active and its objects
    // can still be found.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_NE(GameObject::Find("inA"), nullptr);
    journal.clear();
    engine.Tick(0.01f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_TRUE(keptRef);
    // The old scene is torn down before the new one comes alive, and the new objects get Start and
    // Update in that same frame. "kept" has no Recorder and so leaves no entry.
    EXPECT_EQ(NoFixed(), (std::vector<std::string>{"inA:OnDisable", "inA:OnDestroy", "inB:Awake", "inB:OnEnable",
                                                  "inB:Start", "inB:Update"}));
}

TEST_F(EngineTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    SceneManager::AddScene("A", [] {});
    SceneManager::AddScene("B", [] {});
    // Loading is spread over four frames that share the first 0.9 of the progress: 0.9 / 4 = 0.225
    // after one tick, 0.9 after four. From there it stands still until activation is allowed, and
    // the next tick completes it.
    SceneManager::SetBackgroundLoadFrames(4);
    engine.Boot(0);
    engine.Tick(0.01f);
    auto op = SceneManager::LoadSceneAsync(1);
    op->SetAllowSceneActivation(false);
    std::vector<float> seen;
    for (int i = 0; i < 6; i++) {
        engine.Tick(0.01f);
        seen.push_back(op->Progress());
    }
    EXPECT_FLOAT_EQ(seen[0], 0.225f);
    EXPECT_FLOAT_EQ(seen[3], 0.9f);
    EXPECT_FLOAT_EQ(seen[5], 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    op->SetAllowSceneActivation(true);
    engine.Tick(0.01f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

TEST_F(EngineTest, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsGoOn) {
    Recorder* host = Make("host");
    std::vector<std::string> fired;
    // The routine lambdas take their data as parameters instead of capturing it. Parameters are
    // copied into the coroutine frame, whereas captures live in the temporary closure, which is
    // gone by the time the routine resumes.
    host->StartCoroutine([](std::vector<std::string>* f) -> Routine {
        co_await WaitForSeconds(0.1f);
        f->push_back("scaled");
    }(&fired));
    host->StartCoroutine([](std::vector<std::string>* f) -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        f->push_back("real");
    }(&fired));
    Scheduler::Run([](std::vector<std::string>* f) -> Routine {
        co_await WaitForSeconds(0.1f);
        f->push_back("scheduler");
    }(&fired));
    Time::SetTimeScale(0);
    // Ten frames make 0.2 s of real time but no scaled time, so only the real-time wait of 0.1 s
    // ends. The six frames after the scale returns to 1 add 0.12 s, enough for both scaled waits.
    engine.Step(10, 0.02f);
    EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    engine.Step(6, 0.02f);
    EXPECT_EQ(fired, (std::vector<std::string>{"real", "scaled", "scheduler"}));
}

TEST_F(EngineTest, RoutineFirstStepRunsAtOnceAndZeroDelayStillDefers) {
    Recorder* host = Make("host");
    std::vector<std::string> log;
    host->StartCoroutine([](std::vector<std::string>* l) -> Routine {
        l->push_back("first");
        co_await WaitForSeconds(0);
        l->push_back("second");
    }(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    host->Invoke([&] { log.push_back("invoked"); }, 0);
    Scheduler::Run([](std::vector<std::string>* l) -> Routine {
        co_await NextFrame();
        l->push_back("sched");
    }(&log));
    // Neither the Invoke with delay 0 nor the scheduler's routine, which went straight to its
    // wait, has written anything before a frame runs.
    EXPECT_EQ(log.size(), 1u);
    engine.Tick(0.02f);
    // Within the frame, due Invoke calls come first, then the component's routines, then the
    // scheduler's.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "invoked", "second", "sched"}));
}

TEST_F(EngineTest, RoutinesStopWithTheirHostObject) {
    Recorder* host = Make("host");
    int steps = 0;
    host->StartCoroutine([](int* s) -> Routine {
        for (;;) {
            (*s)++;
            co_await NextFrame();
        }
    }(&steps));
    engine.Step(3);
    // One step inside StartCoroutine plus one for each of the three frames.
    EXPECT_EQ(steps, 4);
    host->GetGameObject().SetActive(false);
    host->GetGameObject().SetActive(true);
    engine.Step(3);
    EXPECT_EQ(steps, 4) << "deactivation stops routines for good";
}

TEST_F(EngineTest, SchedulerHandlesOwnerBindingAndWaitUntilDone) {
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::string> log;
    RoutineHandle first = Scheduler::Run([](std::vector<std::string>* l) -> Routine {
        co_await WaitForSeconds(0.05f);
        l->push_back("first");
    }(&log));
    Scheduler::Run([](std::vector<std::string>* l, RoutineHandle h) -> Routine {
        co_await WaitUntilDone(h);
        l->push_back("after first");
    }(&log, first));
    RoutineHandle bound = Scheduler::Run([](std::vector<std::string>* l) -> Routine {
        co_await WaitForSeconds(0.05f);
        l->push_back("bound");
    }(&log), owner);
    // The handle is live until its owner is deactivated. After that the bound routine ends without
    // writing, although its wait of 0.05 s would have run out within the five frames.
    EXPECT_TRUE(Scheduler::IsRunning(bound));
    owner->SetActive(false);
    engine.Step(5, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "after first"}));
    EXPECT_FALSE(Scheduler::IsRunning(bound));
    Scheduler::Kill(bound);  // harmless when ended
    Scheduler::Kill({});
}

TEST_F(EngineTest, EndOfFrameRoutineRunsInTheSameFrame) {
    Recorder* host = Make("host");
    int ran = 0;
    engine.Tick(0.02f);
    host->StartCoroutine([](int* r) -> Routine {
        // Started between two frames, the routine resumes at the end of the next one and does not
        // wait a frame longer.
        co_await WaitForEndOfFrame();
        (*r)++;
    }(&ran));
    EXPECT_EQ(ran, 0);
    engine.Tick(0.02f);
    EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, QuitRunsEveryQuitMomentThenStops) {
    Make("a");
    Make("b");
    engine.Tick(0.01f);
    journal.clear();
    // Quit only asks for it: the next Tick still runs its updates, then every quit moment. The
    // tick after that is long enough for a fixed step, but nothing runs any more.
    Application::Quit();
    engine.Tick(0.01f);
    EXPECT_TRUE(engine.HasQuit());
    EXPECT_EQ(NoFixed(), (std::vector<std::string>{"a:Update", "b:Update", "a:OnApplicationQuit", "b:OnApplicationQuit"}));
    journal.clear();
    engine.Tick(0.02f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EngineTest, OpenUrlAcceptsOnlyWebLinks) {
    LogCapture capture;
    EXPECT_TRUE(Application::OpenURL("https://example.org/a?b=c;rm -rf"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    // Refused addresses are not listed, and the accepted one is kept character for character, with
    // its space and semicolon.
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://example.org/a?b=c;rm -rf"}));
}

}  // namespace

namespace {

// Whatever access an override of a per-frame moment has, and wherever it sits in the class chain,
// the engine calls it; a type with none gets no calls.
class CountingBase : public Component {
public:
    int updates = 0, fixed = 0;

protected:
    void Update() override { updates++; }
    void FixedUpdate() override { fixed++; }
};
// The using-declarations change only the access of the inherited names and add no override. Here
// they become public; in CountsPrivately, a class with private as its default, they become
// private.
struct CountsPublicly : CountingBase {
    using CountingBase::FixedUpdate;
    using CountingBase::Update;
};
class CountsPrivately : public CountingBase {
    using CountingBase::FixedUpdate;
    using CountingBase::Update;
};
struct CountsThroughItsBase : CountingBase {};
struct HoldsStateOnly : Component {
    int value = 3;
};

TEST(FrameMoments, OverridesRunWhateverTheirAccess) {
    Engine engine;
    GameObject* o = GameObject::Create("Counters");
    auto* a = o->AddComponent<CountsPublicly>();
    auto* b = o->AddComponent<CountsPrivately>();
    auto* c = o->AddComponent<CountsThroughItsBase>();
    auto* d = o->AddComponent<HoldsStateOnly>();
    // Each frame is exactly one fixed step long, so both counters must reach 3 in every variant.
    engine.Step(3, 0.02f);
    for (auto [updates, fixed] : {std::pair{a->updates, a->fixed}, {b->updates, b->fixed}, {c->updates, c->fixed}}) {
        EXPECT_EQ(updates, 3);
        EXPECT_EQ(fixed, 3);
    }
    EXPECT_EQ(d->value, 3);
}

}  // namespace
