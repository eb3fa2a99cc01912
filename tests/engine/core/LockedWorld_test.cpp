// The world may change from any moment while the frame walks its lists: systems, the components of
// each moment, routines, contacts and designer-event listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/Scheduler.h"
#include "tests/support/Recorder.h"

using namespace engine;
using testsupport::Recorder;

namespace {

using Journal = std::vector<std::string>;

int CountOf(const Journal& journal, const std::string& entry) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}
// Gives -1 when the entry is missing. AfterChange builds on that: starting one past -1, it reads
// the journal from the beginning.
int IndexOf(const Journal& journal, const std::string& entry) {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : static_cast<int>(it - journal.begin());
}

// ---- systems ----

template <int N>
struct LateSystem : EngineSystem {
    // N is not used in the body. Each value makes a distinct type, and since the engine looks
    // systems up by type, each becomes a system of its own.
    int frames = 0;
    void BeginFrame() override { frames++; }
};

// Creates many systems from inside the walk of the systems' BeginFrame, which grows their list.
struct SpawningSystem : EngineSystem {
    bool done = false;
    void BeginFrame() override {
        if (done) return;
        // Set before spawning, so that the later frames do not ask for the 24 systems again.
        done = true;
        Spawn(std::make_integer_sequence<int, 24>());
    }
    // The sequence holds 0 to 23, and the fold over the comma operator calls GetSystem for each in
    // that order. GetSystem creates a system that does not exist yet, whereas FindSystem only
    // looks.
    template <int... N>
    static void Spawn(std::integer_sequence<int, N...>) {
        (Engine::Current().GetSystem<LateSystem<N>>(), ...);
    }
};

// Two kinds of late system are compared: one created before the walk and placed behind the
// spawner, which gets its turn in the first frame, and 24 created during the walk, which have to
// wait for the second.
TEST(LockedWorld, TheEngineSystemsExistFromTheStartAndLaterOnesTakeTheirTurnFromTheNextWalk) {
    Engine engine;
    EXPECT_NE(engine.FindSystem<PhysicsSystem>(), nullptr) << "created with the engine, not on first use";
    engine.GetSystem<SpawningSystem>();
    auto& next = engine.GetSystem<LateSystem<100>>();  // after the spawner in the walk
    engine.Tick(0.02f);
    EXPECT_EQ(next.frames, 1);
    // System 23 is the last one spawned, so finding it shows that the whole sequence was created.
    // The assertion also stops the test before a null pointer is used below.
    ASSERT_NE(engine.FindSystem<LateSystem<23>>(), nullptr);
    EXPECT_EQ(engine.FindSystem<LateSystem<0>>()->frames, 0) << "created during the walk: its turn comes next frame";
    engine.Tick(0.02f);
    EXPECT_EQ(engine.FindSystem<LateSystem<0>>()->frames, 1);
    EXPECT_EQ(engine.FindSystem<LateSystem<23>>()->frames, 1);
}

// Each system hears the hooks it has, every frame, in the frame's order; those it lacks are
// skipped for it alone.
struct StepAndEndSystem : EngineSystem {
    // The hooks use this pointer without a check, so it must be set before the first Tick.
    Journal* journal = nullptr;
    void FixedStep(float) override { journal->push_back("step"); }
    void EndFrame() override { journal->push_back("end"); }
};
struct BeginAndAfterSystem : EngineSystem {
    Journal* journal = nullptr;
    void BeginFrame() override { journal->push_back("begin"); }
    void AfterUpdate(float) override { journal->push_back("after"); }
};

// The two systems have complementary hooks, and the one with the later hooks is created first. The
// expected begin, step, after, end can therefore only come from the frame's order, not from the
// order of creation.
TEST(LockedWorld, EachSystemHearsTheHooksItHasEveryFrame) {
    Engine engine;
    Journal journal;
    engine.GetSystem<StepAndEndSystem>().journal = &journal;
    engine.GetSystem<BeginAndAfterSystem>().journal = &journal;
    // Set equal to the frame time, so every frame holds exactly one fixed step and the expected
    // journal is the same four entries three times.
    engine.SetFixedDelta(0.02f);
    for (int frame = 0; frame < 3; frame++) engine.Tick(0.02f);
    const Journal frame = {"begin", "step", "after", "end"};
    Journal expected;
    for (int i = 0; i < 3; i++) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(journal, expected);
}

// ---- frame times ----

TEST(LockedWorld, AFrameTimeThatIsNotAFiniteNumberOfSecondsIsRefused) {
    Engine engine;
    // One good frame sets the baseline of 1 frame and 0.02 s, which none of the refused values may
    // move.
    engine.Tick(0.02f);
    // NaN needs a case of its own because every ordering comparison with it is false: a plain test
    // for a negative time would let it through.
    for (float seconds : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), -0.02f}) {
        SCOPED_TRACE(seconds);
        LogCapture log;
        engine.Tick(seconds);
        EXPECT_EQ(engine.FrameCount(), 1u);
        EXPECT_FLOAT_EQ(static_cast<float>(engine.RealTime()), 0.02f);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "seconds was refused: a frame time is a finite number of seconds"));
    }
    engine.Tick(0);
    EXPECT_EQ(engine.FrameCount(), 2u) << "a frame of no time is a frame";
}

// A time scale outside 0..100 would make the scaled clock NaN for good or one frame endless.
TEST(LockedWorld, ATimeScaleOutsideZeroToAHundredIsRefusedAndTheOldOneKept) {
    Engine engine;
    // A value other than 1 shows that a refused scale leaves the old one in place and does not
    // fall back to normal speed.
    engine.SetTimeScale(2);
    for (float scale : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), -0.5f, 100.5f, 1e30f}) {
        SCOPED_TRACE(scale);
        LogCapture log;
        engine.SetTimeScale(scale);
        EXPECT_EQ(engine.TimeScale(), 2.0f);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "was refused: it is from 0 to 100; it stays 2"));
    }
    const double before = engine.ScaledTime();
    engine.Tick(0.02f);
    // The kept scale is also the one in use: a frame of 0.02 s at scale 2 moves the scaled clock
    // by 0.04 s.
    EXPECT_NEAR(engine.ScaledTime() - before, 0.04, 1e-6);
    LogCapture log;
    // Both ends of the range are accepted, and the new capture counts only what these three calls
    // log.
    for (float scale : {0.0f, 100.0f, 1.0f}) engine.SetTimeScale(scale);
    EXPECT_EQ(engine.TimeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// If the inner Tick were carried out, it would call Update again, which would call Tick again,
// without end.
struct NestedTicker : Component {
    int updates = 0;
    void Update() override {
        updates++;
        Engine::Current().Tick(0.02f);
    }
};

TEST(LockedWorld, AFrameCalledFromInsideAFrameIsRefused) {
    Engine engine;
    LogCapture log;
    auto* nested = GameObject::Create("nested")->AddComponent<NestedTicker>();
    // Each of the three frames makes one nested call, which gives three errors. The refused calls
    // count neither as frames nor as updates.
    engine.Step(3);
    EXPECT_EQ(nested->updates, 3);
    EXPECT_EQ(engine.FrameCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Engine: Tick was called from inside a frame and was refused"));
}

// ---- error boundaries ----

struct Thrower : Component {
    // Compared with the name of each moment in turn. The three moments throw an int, a C string
    // and a vector, none of which derives from std::exception, so a handler for that type alone
    // would miss them.
    std::string moment;  // where to throw
    int updates = 0;
    void Start() override {
        if (moment == "Start") throw 42;
    }
    void Update() override {
        // Counted before the throw, so an update that fails still counts as one that ran.
        updates++;
        if (moment == "Update") throw "a text";
    }
    void FixedUpdate() override {
        if (moment == "FixedUpdate") throw std::vector<int>{};
    }
};

TEST(LockedWorld, ErrorBoundariesCatchWhatIsNotAStdException) {
    for (const char* moment : {"Start", "Update", "FixedUpdate"}) {
        SCOPED_TRACE(moment);
        Engine engine;
        LogCapture log;
        // Setting the moment after AddComponent is early enough, since Start does not run before
        // the first frame.
        GameObject::Create("bad")->AddComponent<Thrower>()->moment = moment;
        auto* good = GameObject::Create("good")->AddComponent<Thrower>();
        EXPECT_NO_THROW(engine.Step(2));
        EXPECT_EQ(good->updates, 2);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, std::string("on 'bad': exception in ") + moment +
                                                         ": a thrown value that is not a std::exception"));
    }
}

// Takes two steps and throws in the second, so the exception leaves from the runner's pass and not
// from the call that started the routine.
Routine ThrowsLater(int* steps) {
    (*steps)++;
    co_await NextFrame();
    (*steps)++;
    throw 7;
}
// Counts one step at the start and one per frame while it runs: after n frames the counter is n +
// 1.
Routine Counts(int* steps) {
    for (;;) {
        (*steps)++;
        co_await NextFrame();
    }
}

TEST(LockedWorld, ARoutineThatThrowsAnythingEndsAndTheRunnerGoesOn) {
    Engine engine;
    LogCapture log;
    auto* host = GameObject::Create("host")->AddComponent<Thrower>();
    int thrower = 0, before = 0, after = 0;
    // The throwing routine is started between two counting ones, so a pass cut short by the
    // exception would show as a difference between before and after.
    host->StartCoroutine(Counts(&before));
    RoutineHandle bad = host->StartCoroutine(ThrowsLater(&thrower));
    Scheduler::Run(ThrowsLater(&thrower));
    host->StartCoroutine(Counts(&after));
    EXPECT_NO_THROW(engine.Step(3));
    // Two throwing routines, one on the host and one on the scheduler, with two steps each. Each
    // is logged once, which makes the two errors below.
    EXPECT_EQ(thrower, 4);
    EXPECT_FALSE(Scheduler::IsRunning(bad));
    EXPECT_EQ(before, 4);
    EXPECT_EQ(after, 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "on 'host': exception in routine: a thrown value that is not"));
    // Later passes still run: the runner is not stuck in the pass the exception left.
    int fresh = 0;
    host->StartCoroutine(Counts(&fresh));
    engine.Step(2);
    // One step at the start and one for each of the two frames.
    EXPECT_EQ(fresh, 3);
}

// ---- routines that end their own routine in a step ----

enum class Ending { StopAll, DeactivateObject, DestroyObject, NestedStopsOuter };

struct RoutineHost : Component {
    Journal* journal = nullptr;
};

// Started from inside a step of EndsItself, so its own first step runs nested in that one.
// StopAllCoroutines then ends both routines while both are still executing.
Routine StopsHostRoutines(RoutineHost* host) {
    host->StopAllCoroutines();
    // The step goes on to its next wait on the frame the runner must not have freed.
    std::string local = "after stop";
    host->journal->push_back(local);
    co_await NextFrame();
    host->journal->push_back("resumed inner");
}

Routine EndsItself(RoutineHost* host, Ending ending, bool firstStep) {
    // Lives in the coroutine frame and is read after the routine has been ended, so the frame must
    // stay allocated until the running step reaches its next wait.
    std::string local = "step done";
    // With firstStep the ending happens inside StartCoroutine, before the caller has a handle;
    // otherwise it happens in the runner's pass one frame later.
    if (!firstStep) co_await NextFrame();
    switch (ending) {
        case Ending::StopAll: host->StopAllCoroutines(); break;
        case Ending::DeactivateObject: host->GetGameObject().SetActive(false); break;
        case Ending::DestroyObject: GameObject::DestroyImmediate(&host->GetGameObject()); break;
        case Ending::NestedStopsOuter: host->StartCoroutine(StopsHostRoutines(host)); break;
    }
    host->journal->push_back(local);
    co_await NextFrame();
    host->journal->push_back("resumed");
}

// Four endings in two places make eight cases. In each, the step in progress finishes, the routine
// never resumes, and the runner holds no routine afterwards.
TEST(LockedWorld, ARoutineMayEndItsOwnRoutineInAnyStep) {
    for (Ending ending : {Ending::StopAll, Ending::DeactivateObject, Ending::DestroyObject, Ending::NestedStopsOuter})
        for (bool firstStep : {true, false}) {
            SCOPED_TRACE(testing::Message() << "ending " << static_cast<int>(ending) << ", first step " << firstStep);
            Journal journal;
            Engine engine;
            auto* host = GameObject::Create("host")->AddComponent<RoutineHost>();
            host->journal = &journal;
            RoutineHandle h = host->StartCoroutine(EndsItself(host, ending, firstStep));
            engine.Step(3);
            EXPECT_EQ(CountOf(journal, "step done"), 1);
            // CountOf compares whole entries, so "resumed" does not also count "resumed inner".
            EXPECT_EQ(CountOf(journal, "resumed"), 0);
            EXPECT_EQ(CountOf(journal, "resumed inner"), 0);
            if (ending == Ending::NestedStopsOuter) EXPECT_EQ(CountOf(journal, "after stop"), 1);
            EXPECT_FALSE(Scheduler::IsRunning(h));
            EXPECT_EQ(engine.ComponentRoutines().Count(), 0u);
        }
}

Routine DestroysItsOwner(GameObject* owner, Journal* journal) {
    std::string local = "step done";
    // Runs while Scheduler::Run is still starting the routine, so the owner it is being bound to
    // is gone before Run returns.
    GameObject::DestroyImmediate(owner);
    journal->push_back(local);
    co_await NextFrame();
    journal->push_back("resumed");
}

TEST(LockedWorld, ASchedulerRoutineMayDestroyItsOwnerInItsFirstStep) {
    Journal journal;
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    Scheduler::Run(DestroysItsOwner(owner, &journal), owner);
    engine.Step(2);
    EXPECT_EQ(journal, Journal{"step done"});
    EXPECT_EQ(engine.GlobalScheduler().Count(), 0u);
}

// ---- changing the world from every moment ----

// Runs before every other component in each moment: what it creates or destroys sits before the
// walk's place in the lists.
struct EarlyRecorder : Recorder {};

// The values index the array in NameOf and are looped over from 0 to Listener. A new moment needs
// its name at the same position, and Listener has to stay last or the loop's bound must change.
enum class Moment {
    Awake, OnEnable, Start, FixedUpdate, Update, Trigger, Collision, RoutineFirstStep, RoutineLaterStep,
    SchedulerStep, Listener
};
// The same rule holds here: NameOf indexes its array by these values, and the loop ends at
// StopRoutines.
enum class Change { Create, DestroyOther, DestroyOtherLater, DestroySelf, Disable, Enable, StartRoutine, StopRoutines };

const char* NameOf(Moment m) {
    const char* names[] = {"Awake",  "OnEnable",         "Start",           "FixedUpdate",   "Update",  "Trigger",
                           "Collision", "RoutineFirstStep", "RoutineLaterStep", "SchedulerStep", "Listener"};
    return names[static_cast<int>(m)];
}
const char* NameOf(Change c) {
    const char* names[] = {"Create", "DestroyOther", "DestroyOtherLater", "DestroySelf",
                           "Disable", "Enable", "StartRoutine", "StopRoutines"};
    return names[static_cast<int>(c)];
}

struct WorldScene;

// Makes its change once, at its moment.
struct Changer : Component {
    WorldScene* scene = nullptr;
    Moment moment = Moment::Update;
    bool changed = false;
    UnityEvent poked;

    // Each moment reports here, and only the one chosen for the test goes on to make the change.
    void Act(Moment now);
    Routine Ticker();
    // The wait after Act leaves the routine unfinished when the change is made, so a change that
    // stops routines or destroys the object has to deal with one that is in the middle of a step.
    Routine ActsInRoutine(bool later) {
        if (later) co_await NextFrame();
        Act(moment);
        co_await NextFrame();
    }

protected:
    void Awake() override;
    void OnEnable() override { Act(Moment::OnEnable); }
    void Start() override;
    void FixedUpdate() override { Act(Moment::FixedUpdate); }
    void Update() override {
        Act(Moment::Update);
        // The listener registered in Awake calls Act, so the change is made inside Invoke, which
        // itself runs inside the walk of Update.
        if (moment == Moment::Listener && !changed) poked.Invoke();
    }
    void OnTriggerEnter(Collider&) override { Act(Moment::Trigger); }
    void OnCollisionEnter(const Collision&) override { Act(Moment::Collision); }
};

// Holds the journal and the cast for one pairing of moment and change. It has to outlive the
// engine, since components go on recording while the engine is torn down.
struct WorldScene {
    Journal journal;
    Change change = Change::Create;
    Recorder* before = nullptr;  // created before the changer: earlier in every list
    Recorder* victim = nullptr;
    Recorder* sleeper = nullptr;  // disabled until enabled by the change
    Recorder* after = nullptr;
    Changer* changer = nullptr;
    // The frame count at the time of the change. It sets the minimum number of updates expected
    // from an object that joins late.
    int changedAtFrame = -1;

    Recorder* Make(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<Recorder>();
        r->Init(&journal, name);
        return r;
    }

    void Build(Moment moment) {
        before = Make("before");
        victim = Make("victim");
        sleeper = Make("sleeper");
        // Switched off before the first frame, so it has not had its Start: that comes once the
        // change enables it. The OnDisable written here lies before the change and is cut off by
        // AfterChange.
        sleeper->SetEnabled(false);
        GameObject* host = GameObject::Create("changer");
        if (moment == Moment::Trigger || moment == Moment::Collision) {
            // A falling ball: into a trigger box around it, or onto the box.
            host->GetTransform().SetPosition({0, 0, 0});
            auto* box = host->AddComponent<BoxCollider>();
            box->size = {4, 1, 4};
            box->isTrigger = moment == Moment::Trigger;
            GameObject* ball = GameObject::Create("ball");
            // At 0.2 the ball starts inside the trigger box. At 0.8, with a radius of 0.25, its
            // lowest point is at 0.55, so it has to fall before it makes contact.
            ball->GetTransform().SetPosition({0, moment == Moment::Trigger ? 0.2f : 0.8f, 0});
            ball->AddComponent<SphereCollider>()->radius = 0.25f;
            ball->AddComponent<Rigidbody>();
        }
        // The changer's moments run as it is added (Awake, OnEnable): everything it reads is ready.
        host->SetActive(false);
        changer = host->AddComponent<Changer>();
        changer->scene = this;
        changer->moment = moment;
        // For Awake and OnEnable the change is made inside this call, before the first frame and
        // before "after" exists.
        host->SetActive(true);
        after = Make("after");
    }

    void Apply(Changer& c) {
        changedAtFrame = Engine::HasCurrent() ? static_cast<int>(Engine::Current().FrameCount()) : -1;
        // Written before the change itself, so whatever the change sets off at once comes after
        // this mark, where AfterChange looks for it.
        journal.push_back("change");
        switch (change) {
            case Change::Create: {
                GameObject* object = GameObject::Create("born");
                object->SetActive(false);  // so that its creation moments find the journal
                object->AddComponent<EarlyRecorder>()->Init(&journal, "born");
                object->SetActive(true);
                break;
            }
            case Change::DestroyOther: GameObject::DestroyImmediate(&victim->GetGameObject()); break;
            case Change::DestroyOtherLater: GameObject::Destroy(&victim->GetGameObject()); break;
            case Change::DestroySelf: GameObject::DestroyImmediate(&c.GetGameObject()); break;
            case Change::Disable: victim->SetEnabled(false); break;
            case Change::Enable: sleeper->SetEnabled(true); break;
            case Change::StartRoutine: c.StartCoroutine(Spawned(&journal)); break;
            case Change::StopRoutines: c.StopAllCoroutines(); break;
        }
    }

    // Writes one entry as it starts and one a frame later, which shows both that the first step
    // ran at once and that the runner took the routine over.
    static Routine Spawned(Journal* journal) {
        journal->push_back("spawned:1");
        co_await NextFrame();
        journal->push_back("spawned:2");
    }
};

void Changer::Act(Moment now) {
    if (now != moment || changed || IsDestroyed()) return;
    // Set before Apply, so a moment that the change itself sets off finds the work done and cannot
    // make the change a second time.
    changed = true;
    scene->Apply(*this);
}

Routine Changer::Ticker() {
    for (;;) {
        scene->journal.push_back("tick");
        co_await NextFrame();
    }
}

void Changer::Awake() {
    // Started before Act, so that even a change made in Awake finds a running routine to stop.
    StartCoroutine(Ticker());
    poked.AddListener([this] { Act(Moment::Listener); });
    Act(Moment::Awake);
}

void Changer::Start() {
    // Both routine moments start here and differ only in the flag: without it Act runs inside
    // StartCoroutine, with it one frame later from the runner.
    if (moment == Moment::RoutineFirstStep || moment == Moment::RoutineLaterStep)
        StartCoroutine(ActsInRoutine(moment == Moment::RoutineLaterStep));
    // Bound to this object, so destroying the object in that step also destroys the owner of the
    // running scheduler routine.
    if (moment == Moment::SchedulerStep) Scheduler::Run(ActsInRoutine(false), &GetGameObject());
    Act(Moment::Start);
}

// The entries of one label after the change was made.
Journal AfterChange(const Journal& journal, const std::string& label) {
    Journal out;
    const int from = IndexOf(journal, "change");
    // Keeps the entries that begin with the label and a colon and removes that prefix: for
    // "victim", the entry "victim:OnDisable" becomes "OnDisable".
    for (int i = from + 1; i < static_cast<int>(journal.size()); i++)
        if (journal[i].rfind(label + ":", 0) == 0) out.push_back(journal[i].substr(label.size() + 1));
    return out;
}

TEST(LockedWorld, EveryMomentMayChangeTheWorld) {
    {
        // The created component's type runs before every other: it joins the lists ahead of the
        // walk's place.
        TypeInfo early;
        early.name = "TestEarlyRecorder";
        early.type = typeid(EarlyRecorder);
        early.executionOrder = -100;
        TypeRegistry::Add(early);
    }
    constexpr int kFrames = 40;
    // Eleven moments and eight changes make 88 pairs, each with a new scene and a new engine that
    // runs 40 frames.
    for (int m = 0; m <= static_cast<int>(Moment::Listener); m++)
        for (int c = 0; c <= static_cast<int>(Change::StopRoutines); c++) {
            const auto moment = static_cast<Moment>(m);
            const auto change = static_cast<Change>(c);
            SCOPED_TRACE(testing::Message() << NameOf(change) << " from " << NameOf(moment));
            WorldScene scene;
            scene.change = change;
            {
                Engine engine;
                LogCapture log;
                scene.Build(moment);
                for (int f = 0; f < kFrames; f++) engine.Tick(0.02f);
                // Exactly one: zero would mean that the chosen moment never came, and the checks
                // below would then compare nothing of use.
                ASSERT_EQ(CountOf(scene.journal, "change"), 1) << "the moment came";
                EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);

                // Whatever changed, the others take every moment once per frame.
                for (const char* label : {"before", "after"}) {
                    // Every frame is one fixed step long, so both counts equal the number of
                    // frames. One too few would mean the change made the walk skip a neighbour,
                    // one too many that it was visited twice.
                    EXPECT_EQ(CountOf(scene.journal, std::string(label) + ":Update"), kFrames) << label;
                    EXPECT_EQ(CountOf(scene.journal, std::string(label) + ":FixedUpdate"), kFrames) << label;
                }
                // Read while the engine still lives, because its teardown would add further
                // entries.
                const Journal victim = AfterChange(scene.journal, "victim");
                const Journal sleeper = AfterChange(scene.journal, "sleeper");
                switch (change) {
                    case Change::Create: {
                        const Journal born = AfterChange(scene.journal, "born");
                        ASSERT_GE(born.size(), 4u);
                        EXPECT_EQ(Journal(born.begin(), born.begin() + 2), (Journal{"Awake", "OnEnable"}))
                            << "creation and enable at once";
                        const int start = IndexOf(born, "Start");
                        ASSERT_GE(start, 2);
                        // Update follows Start directly, or after a single FixedUpdate if the
                        // object arrived in time for the fixed step. The comparison adds 1 in that
                        // case: with Start at index 2, Update is at 3 or 4.
                        EXPECT_EQ(IndexOf(born, "Update"), start + 1 + (born[start + 1] == "FixedUpdate"))
                            << "no moment of the frame before its Start";
                        // With the change at frame count 5, for instance, at least 35 of the 40
                        // frames must have updated the new object.
                        EXPECT_GE(CountOf(born, "Update"), kFrames - scene.changedAtFrame);
                        break;
                    }
                    case Change::DestroyOther:
                    case Change::DestroyOtherLater:
                        ASSERT_GE(victim.size(), 2u);
                        // These are the last entries the victim may write: nothing calls it once
                        // it has been destroyed.
                        EXPECT_EQ(Journal(victim.end() - 2, victim.end()), (Journal{"OnDisable", "OnDestroy"}));
                        EXPECT_LE(CountOf(victim, "Update"), 1) << "at most the rest of the change's frame";
                        break;
                    case Change::Disable:
                        ASSERT_FALSE(victim.empty());
                        EXPECT_EQ(victim.front(), "OnDisable");
                        // OnDisable is the only entry: no moment reaches the victim afterwards,
                        // not even later in the same frame.
                        EXPECT_EQ(victim.size(), 1u);
                        break;
                    case Change::Enable:
                        ASSERT_GE(sleeper.size(), 3u);
                        EXPECT_EQ(sleeper[0], "OnEnable");
                        EXPECT_EQ(sleeper[1], "Start");
                        // The one update less allows for a change that comes too late for the
                        // sleeper to be updated in that frame.
                        EXPECT_GE(CountOf(sleeper, "Update"), kFrames - scene.changedAtFrame - 1);
                        break;
                    case Change::StartRoutine:
                        EXPECT_EQ(scene.journal[IndexOf(scene.journal, "change") + 1], "spawned:1") << "its first step at once";
                        EXPECT_EQ(CountOf(scene.journal, "spawned:2"), 1);
                        break;
                    case Change::DestroySelf:
                    case Change::StopRoutines: {
                        const int at = IndexOf(scene.journal, "change");
                        // StopAllCoroutines and the destruction of the host both end the ticker
                        // for good, so no "tick" may follow the mark.
                        EXPECT_EQ(CountOf(Journal(scene.journal.begin() + at, scene.journal.end()), "tick"), 0);
                        break;
                    }
                }
                // In the other six changes the ticker must lose no step: one at its start and one
                // per frame, 41 in all.
                if (change != Change::StopRoutines && change != Change::DestroySelf)
                    EXPECT_EQ(CountOf(scene.journal, "tick"), kFrames + 1) << "the changer's own routine goes on";
            }
        }
}

// ---- designer-event listeners ----

TEST(LockedWorld, ListenersMayChangeTheirEventWhileItIsCalled) {
    Engine engine;
    UnityEvent event;
    Journal journal;
    // Declared ahead of the listeners because the first one needs the id that the second
    // registration returns only later.
    int second = 0;
    event.AddListener([&] {
        journal.push_back("first");
        // The second listener has not had its turn yet, but it belongs to the call in progress and
        // is still called. The one added here does not belong to it.
        event.RemoveListener(second);
        event.AddListener([&] { journal.push_back("added"); });
    });
    second = event.AddListener([&] { journal.push_back("second"); });
    event.AddListener([&] {
        journal.push_back("third");
        // Removes the listener that is running, along with "added", so the second Invoke finds
        // nothing to call.
        event.RemoveAllListeners();
    });
    event.Invoke();
    EXPECT_EQ(journal, (Journal{"first", "second", "third"})) << "the listeners of the call, called once each";
    journal.clear();
    event.Invoke();
    EXPECT_TRUE(journal.empty());
}

}  // namespace
