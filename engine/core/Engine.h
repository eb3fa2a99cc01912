#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <unordered_map>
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

// A part of the engine that takes its turn inside the frame (physics, navigation, input).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the frame's components run (after a scene load took effect).
    virtual void BeginFrame() {}
    // One physics step of dt seconds, after every component's FixedUpdate.
    virtual void FixedStep(float dt) { (void)dt; }
    // After every component's Update, with the frame's scaled delta.
    virtual void AfterUpdate(float dt) { (void)dt; }
    // At the very end of the frame, after destruction of marked objects.
    virtual void EndFrame() {}
    // A scene finished loading (its objects exist and have run creation and enable).
    virtual void SceneLoaded(int buildIndex) { (void)buildIndex; }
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

    static Engine& Current();
    static bool HasCurrent();

    // Runs one frame of realSeconds of real time. The order of a frame:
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
    void Tick(float realSeconds);
    // Convenience for tests: n frames of dt each.
    void Step(int frames, float dt = 0.02f);
    // Starts the scene at build index 0 (or index) on the next frame.
    void Boot(int buildIndex = 0);

    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    // The frame being run or the last one run; 0 before the first.
    uint64_t FrameCount() const { return frame_; }

    // Systems are created on first use and live as long as the engine.
    template <class T>
    T& GetSystem() {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) {
            auto sys = std::make_unique<T>();
            T& ref = *sys;
            systemOrder_.push_back(sys.get());
            systems_.emplace(typeid(T), std::move(sys));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* FindSystem() {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Runs fn inside an error boundary that names the component and the moment.
    static void Guard(Component* component, const char* moment, const std::function<void()>& fn);

    // Scene and template building: creation and enable moments of components added while a build
    // is open run when the outermost build closes, in creation order.
    void BeginBuild();
    void EndBuild();

    // Physics notifications, delivered by the physics system after a step.
    void NotifyTrigger(GameObject& target, Collider& other);
    void NotifyCollision(GameObject& target, const Collision& collision);
    // Focus changes reach every active and enabled component.
    void SetFocus(bool focused);

    const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }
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
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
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
    void SnapshotComponents();
    void Activate(Component& c);

    std::thread::id mainThread_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // sorted by (execution order, creation order)
    std::vector<Component*> snapshot_;    // reused copy walked by each moment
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

    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;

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
