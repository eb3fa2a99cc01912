#pragma once

#include <atomic>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/routines/RoutineRunner.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Collider;
struct Collision;
class PhysicsSystem;
class NavigationSystem;
class AnimationSystem;
class AudioSystem;
class InputSystem;
class ConsentService;
class AdService;

// A part of the engine that takes its turn inside the frame (physics, navigation, input). Every
// hook reaches the systems in their order (see Engine::Tick).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the frame's components run (after a scene load took effect).
    virtual void BeginFrame() { lacks_ |= kLacksBeginFrame; }
    // One physics step of dt seconds, after every component's FixedUpdate.
    virtual void FixedStep(float dt) {
        (void)dt;
        lacks_ |= kLacksFixedStep;
    }
    // After every component's Update, with the frame's scaled delta.
    virtual void AfterUpdate(float dt) {
        (void)dt;
        lacks_ |= kLacksAfterUpdate;
    }
    // At the very end of the frame, after destruction of marked objects.
    virtual void EndFrame() { lacks_ |= kLacksEndFrame; }
    // A scene finished loading (its objects exist and have run creation and enable).
    virtual void SceneLoaded(int buildIndex) { (void)buildIndex; }

private:
    friend class Engine;
    // The hooks this system turned out not to have (the base's ran): the frame skips them since.
    static constexpr uint8_t kLacksBeginFrame = 1;
    static constexpr uint8_t kLacksFixedStep = 2;
    static constexpr uint8_t kLacksAfterUpdate = 4;
    static constexpr uint8_t kLacksEndFrame = 8;
    uint8_t lacks_ = 0;
};

// One running game: objects, components, scenes, clocks, routines. Exactly one is current at a
// time (tests make a fresh one each); the static facades (Time, SceneManager, Application,
// GameObject::Find, ...) use the current one. Main thread only, except IsMainThread.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() {
        Engine* e = current_.load(std::memory_order_relaxed);
        if (!e) NoEngineRunning();
        return *e;
    }
    static bool HasCurrent() { return current_.load(std::memory_order_relaxed) != nullptr; }
    // The main thread: the one that created the current engine and runs its frames; no thread
    // (a default id) when no engine is current. Safe from any thread.
    static std::thread::id MainThreadId();
    // Identifies this engine's run among all the engines of the process (1, 2, ...).
    uint64_t RunId() const { return runId_; }

    // Runs one frame of realSeconds of real time (finite, 0 or more: any other value is refused with
    // an error line and no frame runs). The order of a frame:
    //  1. a scene load asked for during the last frame takes effect
    //  2. clocks advance (unscaled delta capped; scaled = unscaled × time scale)
    //  3. Start for every enabled component that has not started
    //  4. fixed steps while the scaled accumulator holds a fixed delta: FixedUpdate on all, one
    //     physics step, then trigger and collision notifications (none at time scale 0)
    //  5. Update on all, by execution order of the type, then creation order
    //  6. delayed calls that are due; component routines whose waits ended
    //  7. the global scheduler's pass (its clock advances by the scaled delta)
    //  8. (desktop only) render
    //  9. end-of-frame routines; quit moments when quitting; marked objects are destroyed
    //
    // The engine's systems are created with it and take their turns in this order:
    //   PhysicsSystem     FixedStep: the physics step, then its trigger and collision notifications
    //   NavigationSystem  AfterUpdate: agents move after the components' Update
    //   AnimationSystem   AfterUpdate: clips and animators advance after the agents moved
    //   AudioSystem       BeginFrame: sources advance by the unscaled delta
    //   InputSystem       BeginFrame: this frame's input, before any component reads it
    //   ConsentService    BeginFrame: due consent answers, after this frame's input
    //   AdService         BeginFrame: due ad callbacks, after the consent they may depend on
    // then the host's own systems (GetSystem of any other type), in the order they were created.
    //
    // The world is locked while the frame walks its lists: the systems, the components of each
    // moment, the routines and the contacts are walked by index over a count taken first. What is
    // created meanwhile takes its turn from the next walk on; what is destroyed is skipped and
    // freed at the end of the frame. Any moment may create, destroy, enable or disable objects and
    // components and start or stop routines.
    void Tick(float realSeconds);
    // Convenience for tests: n frames of dt each.
    void Step(int frames, float dt = 0.02f);
    // Starts the scene at build index 0 (or index) on the next frame.
    void Boot(int buildIndex = 0);

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // The frame being run or the last one run; 0 before the first.
    uint64_t FrameCount() const { return frame_; }

    // The engine's systems (see Tick) exist from the start; a host's own system type is created on
    // first use and takes its turn after all those created before it. All live as long as the
    // engine and are destroyed in reverse order.
    template <class T>
    T& GetSystem() {
        if (T* found = FindSystem<T>()) [[likely]]
            return *found;
        return CreateSystem<T>();
    }
    // A look-up by the type's slot: an index into a short list, no hashing (components ask for
    // their systems every frame; the engine's own systems have fixed slots, known when compiled).
    template <class T>
    T* FindSystem() {
        const size_t slot = SystemSlot<T>();
        return slot < systemBySlot_.size() ? static_cast<T*>(systemBySlot_[slot]) : nullptr;
    }

    // Runs fn inside an error boundary that names the component and the moment: whatever it
    // throws, std::exception or not, is written to the log as an error and goes no further.
    static void Guard(Component* component, const char* moment, const std::function<void()>& fn);
    template <class F>
    static void Guarded(Component* component, const char* moment, F&& fn) noexcept {
        try {
            fn();
        } catch (...) {
            LogFault(component, moment);
        }
    }

    // Scene and template building: creation and enable moments of components added while a build
    // is open run when the outermost build closes, in creation order.
    void BeginBuild();
    void EndBuild();

    // Physics notifications, delivered by the physics system after a step.
    void NotifyTrigger(GameObject& target, Collider& other);
    void NotifyCollision(GameObject& target, const Collision& collision);
    // Focus changes reach every active and enabled component.
    void SetFocus(bool focused);

    // Every live object, in creation order.
    const std::vector<std::shared_ptr<GameObject>>& Objects() const {
        if (objectHoles_) CloseObjectHoles();
        return objects_;
    }
    RoutineRunner& ComponentRoutines() { return componentRoutines_; }
    RoutineRunner& GlobalScheduler() { return scheduler_; }
    RoutineRunner::Clocks ComponentClocks() const;
    RoutineRunner::Clocks SchedulerClocks() const;
    double SchedulerTime() const { return schedulerTime_; }

    // Clocks (see Time).
    double ScaledTime() const { return scaledTime_; }
    double RealTime() const { return realTime_; }
    float DeltaTime() const { return inFixedStep_ ? fixedDelta_ : scaledDelta_; }
    float UnscaledDeltaTime() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    // 0 (paused) to kMaxTimeScale; anything else (negative, above it, NaN, infinite) is refused
    // with an error line and the scale stays as it was.
    static constexpr float kMaxTimeScale = 100;
    void SetTimeScale(float s);
    float FixedDelta() const { return fixedDelta_; }
    void SetFixedDelta(float s) { fixedDelta_ = s; }
    float MaximumDelta() const { return maximumDelta_; }

    PlatformSettings& Settings() { return settings_; }
    std::vector<std::string>& OpenedUrls() { return openedUrls_; }
    int& SleepTimeout() { return sleepTimeout_; }
    bool QuitRequested() const { return quitRequested_; }
    bool IsQuitting() const { return quitting_; }
    bool HasQuit() const { return quitDone_; }
    void RequestQuit() { quitRequested_ = true; }

    // Scenes.
    struct SceneEntry {
        std::string name;
        SceneManager::Builder builder;
    };
    std::vector<SceneEntry>& BuildList() { return buildList_; }
    int ActiveSceneIndex() const { return activeScene_; }
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    int& BackgroundLoadFrames() { return backgroundLoadFrames_; }
    bool SceneLoadPending() const { return pendingLoad_ >= 0; }

    // Objects (used by GameObject's facade).
    GameObject* CreateObject(const std::string& name, GameObject* parent);
    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);
    void KeepAcrossLoads(GameObject* object);
    // Re-evaluates creation/enable/disable moments of the object's hierarchy after a change.
    void RefreshActivation(GameObject& root);
    void RegisterComponent(Component& component, std::type_index type);
    void AddDelayedCall(Component* owner, std::function<void()> action, float delay);
    void CancelDelayedCalls(const Component* owner);

private:
    // Inside a catch block: the error line for an exception that left a moment.
    static void LogFault(Component* component, const char* moment) noexcept;
    // The world lock: held while a moment walks the component lists (nested walks count).
    struct WorldLock {
        explicit WorldLock(Engine& engine) : engine_(engine) { engine_.locked_++; }
        ~WorldLock() {
            if (--engine_.locked_ == 0) engine_.JoinAdded();
        }
        WorldLock(const WorldLock&) = delete;
        WorldLock& operator=(const WorldLock&) = delete;
        Engine& engine_;
    };
    // Every system, in their order in the frame.
    template <class F>
    void ForEachSystem(F&& f) {
        const size_t count = systems_.size();
        for (size_t i = 0; i < count; i++) f(*systems_[i]);
    }
    // The systems not known to lack the frame hook `lacking` names (one of EngineSystem's
    // kLacks... bits), in their order in the frame. The hook's list is made again, when a system
    // came or turned out to lack a hook, before a walk while no other walk is under way.
    template <class F>
    void ForEachSystemWith(uint8_t lacking, F&& f) {
        if (hookListsStale_ && hookWalks_ == 0) MakeHookLists();
        std::vector<EngineSystem*>& list = hookLists_[std::countr_zero(static_cast<unsigned>(lacking))];
        struct Walk {
            int& walks;
            explicit Walk(int& w) : walks(w) { walks++; }
            ~Walk() { walks--; }
        } walk(hookWalks_);
        const size_t count = list.size();
        for (size_t i = 0; i < count; i++) {
            EngineSystem& s = *list[i];
            if (s.lacks_ & lacking) continue;
            f(s);
            if (s.lacks_ & lacking) hookListsStale_ = true;
        }
    }
    void MakeHookLists();
    // By execution order of the type, then creation order.
    static bool RunsBefore(const Component* a, const Component* b);
    void JoinAdded();
    void DropGone();
    template <void (Component::*Moment)()>
    void WalkMoment(const std::vector<Component*>& list, uint8_t lacking, const char* name);
    void LoadPendingScene();
    void RunStarts();
    void FixedSteps();
    void RunUpdates();
    void RunDelayedCalls();
    void RunQuit();
    void DestroyMarked();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void UnregisterComponent(Component& component);
    void Activate(Component& c);

    const std::thread::id mainThread_;
    const uint64_t runId_;
    // A destroyed object leaves an empty place (each destruction costs the same however many
    // objects there are); the places close up, in one pass, when the list is next read.
    mutable std::vector<std::shared_ptr<GameObject>> objects_;
    mutable bool objectHoles_ = false;
    void CloseObjectHoles() const;
    // The component lists the moments walk, each sorted by (execution order, creation order):
    // every component (focus and quit), and those with an Update or a FixedUpdate of their own
    // (a component is dropped from a moment's list the first time its base's empty moment runs).
    // While the world is locked, registered components wait in added_ and join the lists when
    // the outermost walk ends; destroyed ones stay listed (and skipped) until DropGone, which runs
    // before the frame frees them.
    std::vector<Component*> components_;
    std::vector<Component*> updates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> added_;
    int locked_ = 0;
    bool listsDirty_ = false;
    bool ticking_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Component*> buildQueue_;  // awaiting creation/enable at the end of a build
    int buildDepth_ = 0;
    std::vector<std::shared_ptr<Object>> graveyard_;  // destroyed now, freed at the frame's end
    struct MarkedDestroy {
        std::weak_ptr<Object> target;
        Object* raw;
        double at;
    };
    std::vector<MarkedDestroy> marked_;
    struct DelayedCall {
        std::weak_ptr<Object> owner;
        Component* raw;
        std::function<void()> action;
        double due;
        uint64_t issuedFrame;
    };
    std::vector<DelayedCall> delayed_;
    uint64_t creationSeq_ = 0;

    // The current engine. Written by the main thread only; read by MainThreadId from any thread.
    inline static std::atomic<Engine*> current_{nullptr};
    [[noreturn]] static void NoEngineRunning();
    // Every system type has a slot number, the same in every engine of the process: the engine's
    // own systems (see Tick) the first ones, in their order, any other type the next one free the
    // first time it is asked for.
    template <class T>
    static constexpr size_t kEngineSlot = std::is_same_v<T, PhysicsSystem>      ? 0
                                          : std::is_same_v<T, NavigationSystem> ? 1
                                          : std::is_same_v<T, AnimationSystem>  ? 2
                                          : std::is_same_v<T, AudioSystem>      ? 3
                                          : std::is_same_v<T, InputSystem>      ? 4
                                          : std::is_same_v<T, ConsentService>   ? 5
                                          : std::is_same_v<T, AdService>        ? 6
                                                                                : size_t(-1);
    static constexpr size_t kEngineSystems = 7;
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        if constexpr (kEngineSlot<T> != size_t(-1)) {
            return kEngineSlot<T>;
        } else {
            static const size_t slot = NextSystemSlot();
            return slot;
        }
    }
    // Out of line: it builds the whole system, and GetSystem's look-up is meant to be inlined.
    template <class T>
    [[gnu::noinline]] T& CreateSystem() {
        auto system = std::make_unique<T>();
        T& ref = *system;
        const size_t slot = SystemSlot<T>();
        if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1, nullptr);
        systemBySlot_[slot] = system.get();
        systems_.push_back(std::move(system));
        hookListsStale_ = true;
        return ref;
    }
    std::vector<std::unique_ptr<EngineSystem>> systems_;  // in their order in the frame
    std::vector<EngineSystem*> systemBySlot_;              // by slot; null for types not created
    static constexpr int kFrameHooks = 4;
    std::vector<EngineSystem*> hookLists_[kFrameHooks];  // by hook (see ForEachSystemWith)
    bool hookListsStale_ = true;
    int hookWalks_ = 0;  // walks of a hook list under way

    RoutineRunner componentRoutines_{"routine"};
    RoutineRunner scheduler_{"scheduler routine"};

    uint64_t frame_ = 0;
    double scaledTime_ = 0;
    double realTime_ = 0;
    double schedulerTime_ = 0;
    double fixedAccumulator_ = 0;
    float scaledDelta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    float fixedDelta_ = 0.02f;
    float maximumDelta_ = 1.0f / 3.0f;
    bool inFixedStep_ = false;

    PlatformSettings settings_;
    std::vector<std::string> openedUrls_;
    int sleepTimeout_ = Screen::SystemSetting;
    int qualityLevel_ = 2;
    bool quitRequested_ = false;
    bool quitting_ = false;
    bool quitDone_ = false;

    std::vector<SceneEntry> buildList_;
    int activeScene_ = -1;
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncOperation> asyncLoad_;
    int backgroundLoadFrames_ = 10;

    friend class QualitySettings;
};

}  // namespace engine
