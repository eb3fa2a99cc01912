/*
 * Runs a game frame by frame and owns its objects, components, clocks, routines and systems. A
 * frame applies a pending scene load, advances the clocks, then runs starts, fixed steps, updates,
 * delayed calls and routines, and destroys marked objects last. Components get their moments
 * through an error boundary, so one that throws does not stop the frame. The component lists hold
 * raw pointers: additions wait while a walk has them locked, and destroyed components stay
 * allocated in the graveyard until the lists have dropped them. Code that runs moments works on
 * copies or on a count taken first, because a moment may change the world.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/advertising/AdService.h"
#include "engine/advertising/ConsentService.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {

// A copy of an object's component list to walk while moments may add or remove components. Lists
// of up to eight components (nearly every object) are held inline, so a contact or an activation
// change allocates nothing.
class ComponentSnapshot {
public:
    // The copied shared pointers also keep the components alive for the whole walk. Eight
    // components fit inline; a list of nine goes to spill_ and leaves inline_ empty.
    explicit ComponentSnapshot(const std::vector<std::shared_ptr<Component>>& list) : count_(list.size()) {
        if (count_ <= inline_.size()) std::copy(list.begin(), list.end(), inline_.begin());
        else spill_ = list;
    }
    // An empty list leaves spill_ empty too, so begin and end are both the start of inline_ and
    // the walk does nothing.
    const std::shared_ptr<Component>* begin() const { return spill_.empty() ? inline_.data() : spill_.data(); }
    const std::shared_ptr<Component>* end() const { return begin() + count_; }

private:
    size_t count_;
    std::array<std::shared_ptr<Component>, 8> inline_;
    std::vector<std::shared_ptr<Component>> spill_;
};

}  // namespace

namespace {
// Incremented before use, so the first engine of the process gets run 1 and no engine gets 0.
std::atomic<uint64_t> lastRunId{0};

// Engine clocks are kept in double; frame deltas and the fixed step are floats, and the
// accumulator compares against the float step widened to double, so whole steps stay exact.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

// Throws while another engine is current. The destructor does not run after that throw, so the
// other engine stays current.
Engine::Engine() : mainThread_(std::this_thread::get_id()), runId_(++lastRunId) {
    if (current_) throw std::logic_error("another Engine is already current");
    // Published before the systems are created, so their constructors can already reach this
    // engine. The release pairs with the acquire in MainThreadId: a thread that sees the pointer
    // also sees mainThread_ set.
    current_.store(this, std::memory_order_release);
    // The engine's systems, in their order in the frame (see Tick).
    GetSystem<PhysicsSystem>();
    GetSystem<NavigationSystem>();
    GetSystem<AnimationSystem>();
    GetSystem<AudioSystem>();
    GetSystem<InputSystem>();
    GetSystem<ConsentService>();
    GetSystem<AdService>();
    // Both runners get the same query, which asks each of them, so a handle counts as running
    // whichever runner holds it.
    componentRoutines_.SetIsRunningQuery([this](RoutineHandle h) {
        return componentRoutines_.IsRunning(h) || scheduler_.IsRunning(h);
    });
    scheduler_.SetIsRunningQuery([this](RoutineHandle h) {
        return componentRoutines_.IsRunning(h) || scheduler_.IsRunning(h);
    });
}

Engine::~Engine() {
    // Components may still call into the engine and its systems while they are destroyed, so the
    // objects go first, then routines, then systems.
    std::vector<std::shared_ptr<GameObject>> roots;
    // Roots are enough, since DestroyNow takes the children along. They are copied first because
    // DestroyNow empties places in the list being walked.
    for (auto& o : Objects())
        if (!o->transform_.Parent()) roots.push_back(o);
    for (auto& r : roots) DestroyNow(*r);
    delayed_.clear();
    componentRoutines_.Clear();
    scheduler_.Clear();
    graveyard_.clear();
    objects_.clear();
    objectHoles_ = false;
    // Systems go in reverse order of creation; one that is gone is no longer found.
    for (auto& list : hookLists_) list.clear();
    // The hook lists hold raw system pointers, so they are emptied before the first system is
    // freed.
    hookListsStale_ = true;
    while (!systems_.empty()) {
        // The system leaves both systems_ and its slot before its destructor runs at the end of
        // this pass. A system created meanwhile is appended and taken by a later pass.
        std::unique_ptr<EngineSystem> last = std::move(systems_.back());
        systems_.pop_back();
        std::replace(systemBySlot_.begin(), systemBySlot_.end(), static_cast<EngineSystem*>(last.get()),
                     static_cast<EngineSystem*>(nullptr));
    }
    // Cleared last, so whatever is destroyed above can still use Engine::Current.
    current_ = nullptr;
}

// Numbering starts after the engine's fixed slots 0 to 6, so the first host type asked for gets 7.
// The counter is shared by all engines of the process.
size_t Engine::NextSystemSlot() {
    static std::atomic<size_t> next{kEngineSystems};
    return next++;
}

// List number hook belongs to bit 1 << hook, which ForEachSystemWith turns back into the index. A
// system whose lacks_ is 5 (bits 1 and 4) is left out of lists 0 and 2 and stays in 1 and 3. Must
// not run during a hook walk, which reads these lists.
void Engine::MakeHookLists() {
    hookListsStale_ = false;
    for (int hook = 0; hook < kFrameHooks; hook++) {
        hookLists_[hook].clear();
        for (const auto& system : systems_)
            if (!(system->lacks_ & (1u << hook))) hookLists_[hook].push_back(system.get());
    }
}

void Engine::NoEngineRunning() { throw std::logic_error("no Engine is running"); }

std::thread::id Engine::MainThreadId() {
    Engine* e = current_.load(std::memory_order_acquire);
    return e ? e->mainThread_ : std::thread::id();
}

void Engine::Guard(Component* component, const char* moment, const std::function<void()>& fn) {
    Guarded(component, moment, fn);
}

// Must be called from a catch block, as the text comes from the exception being handled. The inner
// catch is needed because an exception leaving a noexcept function ends the program.
void Engine::LogFault(Component* component, const char* moment) noexcept {
    try {
        Log::Error((component ? component->Describe() : std::string("engine")) + ": exception in " + moment + ": " +
                   DescribeCurrentException());
    } catch (...) {
        // Out of memory while writing the line: the boundary still holds.
    }
}

// The two clock sets differ in their first value. schedulerTime_ advances late in the frame, after
// the component routines, so code that runs earlier reads the previous frame's value.
RoutineRunner::Clocks Engine::ComponentClocks() const { return {scaledTime_, realTime_, frame_}; }
RoutineRunner::Clocks Engine::SchedulerClocks() const { return {schedulerTime_, realTime_, frame_}; }

// Only files the request; the scene is built in the next Tick. The build list must already hold
// the index, since RequestLoad checks it at once.
void Engine::Boot(int buildIndex) { RequestLoad(buildIndex); }

void Engine::Step(int frames, float dt) {
    for (int i = 0; i < frames; i++) Tick(dt);
}

void Engine::SetTimeScale(float s) {
    // Written as a test for the accepted range because every comparison with NaN is false, which
    // sends NaN to the refusal.
    if (s >= 0 && s <= kMaxTimeScale) {
        timeScale_ = s;
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(s));
    Log::Error(std::string("Engine: a time scale of ") + text + " was refused: it is from 0 to 100; it stays " +
               ShortestText(timeScale_));
}

void Engine::Tick(float realSeconds) {
    if (quitDone_) return;
    if (ticking_) {
        // The frame under way walks its lists; a frame inside it would change them under the walk.
        Log::Error("Engine: Tick was called from inside a frame and was refused");
        return;
    }
    if (!std::isfinite(realSeconds) || realSeconds < 0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(realSeconds));
        Log::Error(std::string("Engine: a frame of ") + seconds +
                   " seconds was refused: a frame time is a finite number of seconds, 0 or more");
        return;
    }
    ticking_ = true;
    // Resets the flag on every way out, an exception included; otherwise each later Tick would be
    // refused.
    struct EndOfTick {
        bool& ticking;
        ~EndOfTick() { ticking = false; }
    } endOfTick{ticking_};
    // Counted before the scene loads, so a delayed call made by a scene builder carries this
    // frame's number and waits for the next one.
    frame_++;
    // 1. Scene changes asked for during the last frame.
    LoadPendingScene();

    // 2. Clocks.
    realTime_ += realSeconds;
    // Real time takes the whole frame, the deltas only the capped part. With the default cap, a
    // 0.5 second frame at time scale 2 adds 0.5 to realTime_, gives an unscaled delta of 1/3 and a
    // scaled one of 2/3, and so 33 fixed steps of 0.02.
    unscaledDelta_ = std::min(realSeconds, maximumDelta_);
    scaledDelta_ = unscaledDelta_ * timeScale_;
    scaledTime_ += scaledDelta_;
    fixedAccumulator_ += scaledDelta_;

    ForEachSystemWith(EngineSystem::kLacksBeginFrame, [](EngineSystem& s) { s.BeginFrame(); });

    // 3-5.
    RunStarts();
    FixedSteps();
    RunUpdates();
    ForEachSystemWith(EngineSystem::kLacksAfterUpdate, [this](EngineSystem& s) { s.AfterUpdate(scaledDelta_); });

    // 6. Delayed calls, then component routines.
    RunDelayedCalls();
    componentRoutines_.Pass(ComponentClocks(), false);

    // 7. The global scheduler runs after the component routines, on its own scaled clock.
    schedulerTime_ += scaledDelta_;
    scheduler_.Pass(SchedulerClocks(), false);

    // 9. End of frame. Destruction comes last because anything run before it may still expect
    // the objects it destroyed this frame to be reachable until the frame is over.
    componentRoutines_.Pass(ComponentClocks(), true);
    scheduler_.Pass(SchedulerClocks(), true);
    // Runs before the marked objects go, so components destroyed this frame through Destroy still
    // get their quit moment.
    if (quitRequested_ && !quitting_) RunQuit();
    // These three steps depend on their order: DestroyMarked fills the graveyard, DropGone reads
    // the destroyed components to take their raw pointers off the lists, and only then may the
    // graveyard free them.
    DestroyMarked();
    DropGone();
    graveyard_.clear();
    ForEachSystemWith(EngineSystem::kLacksEndFrame, [](EngineSystem& s) { s.EndFrame(); });
}

// ---- scenes ----

void Engine::RequestLoad(int buildIndex) {
    // One request is held at a time: a later valid one before the next frame replaces it, and a
    // refused one leaves it as it was.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(buildList_.size()) + " scenes");
        return;
    }
    pendingLoad_ = buildIndex;
}

// Returns null for an index outside the build list, so callers must check. Only the latest
// operation is kept for LoadPendingScene to advance.
std::shared_ptr<AsyncOperation> Engine::RequestLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneIndex_ = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + " in the background: the build list has " +
                   std::to_string(buildList_.size()) + " scenes");
        return nullptr;
    }
    asyncLoad_ = op;
    return op;
}

void Engine::LoadPendingScene() {
    // A direct request goes first; the background load makes no progress in that frame.
    if (asyncLoad_ && pendingLoad_ < 0) {
        AsyncOperation& op = *asyncLoad_;
        // At least one frame, which also keeps the division below away from zero. With 10 frames
        // progress goes 0.09, 0.18 and so on to 0.9 in the tenth, and the scene is activated in
        // the eleventh at the earliest, once allowActivation_ is set.
        const int frames = std::max(1, backgroundLoadFrames_);
        if (op.framesLoaded_ >= frames && op.allowActivation_) {
            pendingLoad_ = op.sceneIndex_;
        } else if (op.framesLoaded_ < frames) {
            op.framesLoaded_++;
            op.progress_ = std::min(0.9f, 0.9f * static_cast<float>(op.framesLoaded_) / static_cast<float>(frames));
        }
    }
    if (pendingLoad_ < 0) return;
    // Cleared before anything runs, so a load requested by a destroy moment or by the builder is
    // kept for the next frame.
    const int index = pendingLoad_;
    pendingLoad_ = -1;

    // Only roots are tested for being kept; a kept root keeps its whole hierarchy.
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& o : Objects())
        if (!o->transform_.Parent() && !o->KeptAcrossLoads()) roots.push_back(o);
    for (auto& r : roots) DestroyNow(*r);

    // Set before the builder runs because CreateObject stamps it on new root objects.
    activeScene_ = index;
    // Holds back Awake and OnEnable until the builder is done, so those moments find the whole
    // scene. A builder that throws is logged and EndBuild still runs, activating what was built so
    // far.
    BeginBuild();
    try {
        if (buildList_[index].builder) buildList_[index].builder();
    } catch (...) {
        Log::Error("Scene '" + buildList_[index].name + "' failed to load: " + DescribeCurrentException());
    }
    EndBuild();
    // Matched by index, so a direct load of the same scene also completes the background
    // operation.
    if (asyncLoad_ && asyncLoad_->sceneIndex_ == index) {
        asyncLoad_->progress_ = 1;
        asyncLoad_->done_ = true;
        asyncLoad_.reset();
    }
    ForEachSystem([index](EngineSystem& s) { s.SceneLoaded(index); });
}

// ---- building and activation ----

void Engine::BeginBuild() { buildDepth_++; }

void Engine::EndBuild() {
    // A call without an open build is ignored. In nested builds only the outermost close goes on:
    // depth 2 drops to 1 and returns.
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Objects were queued in creation order; refreshing each object alone keeps that order.
    std::vector<Component*> queued;
    // Takes the queue away first, so a build opened by one of the moments below fills an empty
    // queue of its own.
    queued.swap(buildQueue_);
    std::vector<std::weak_ptr<Object>> owners;
    // Weak references are taken for the whole batch before any moment runs, so a raw pointer is
    // used only while its component still exists.
    for (Component* c : queued) owners.push_back(c->weak_from_this());
    for (size_t i = 0; i < queued.size(); i++) {
        if (owners[i].expired() || queued[i]->IsDestroyed()) continue;
        Activate(*queued[i]);
    }
}

// Brings one component's moments in line with its current state. Awake runs once, the first time
// the object is active, even if the component is disabled; OnEnable and OnDisable then run only
// when enableCalled_ has to change. Each flag is set before its moment, so a nested call does not
// run the same moment twice.
void Engine::Activate(Component& c) {
    GameObject& obj = *c.owner_;
    const bool objActive = obj.ActiveInHierarchy() && !obj.IsDestroyed();
    if (objActive && !c.awoken_) {
        c.awoken_ = true;
        Guarded(&c, "Awake", [&] { c.Awake(); });
        if (c.IsDestroyed()) return;
    }
    // Worked out afresh because Awake may have disabled the component or deactivated the object.
    const bool should = obj.ActiveInHierarchy() && c.enabled_ && !c.IsDestroyed();
    if (should && !c.enableCalled_) {
        c.enableCalled_ = true;
        // Queued at most once and only until started; WalkMoment skips the component until
        // RunStarts has run its Start.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!should && c.enableCalled_) {
        c.enableCalled_ = false;
        Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    // Depends on the object alone: disabling just the component leaves its routines running.
    if (!obj.ActiveInHierarchy()) componentRoutines_.StopAllHostedBy(&c);
}

// Parents go before their children. While a build is open nothing is activated here, components
// are only queued for EndBuild.
void Engine::RefreshActivation(GameObject& root) {
    if (root.IsDestroyed()) return;
    // Walk a copy: moments may add or remove components and children.
    const ComponentSnapshot comps(root.components_);
    for (const auto& c : comps) {
        if (c->IsDestroyed()) continue;
        if (buildDepth_ > 0) {
            // RegisterComponent may have queued this component already, and each should appear
            // once, in its first place.
            if (std::find(buildQueue_.begin(), buildQueue_.end(), c.get()) == buildQueue_.end())
                buildQueue_.push_back(c.get());
        } else {
            Activate(*c);
        }
    }
    std::vector<Transform*> children = root.transform_.Children();
    std::vector<std::weak_ptr<Object>> alive;
    // Activating one child may destroy its siblings, so each is checked before its turn.
    for (Transform* t : children) alive.push_back(t->GetGameObject().weak_from_this());
    for (size_t i = 0; i < children.size(); i++)
        if (!alive[i].expired()) RefreshActivation(children[i]->GetGameObject());
}

// The lists take the component in before its moments run, unless a walk holds them locked; then it
// waits in added_ while Activate still runs at once.
void Engine::RegisterComponent(Component& component, std::type_index type) {
    (void)type;
    component.creationSeq_ = ++creationSeq_;
    added_.push_back(&component);
    if (locked_ == 0) JoinAdded();
    if (buildDepth_ > 0) {
        buildQueue_.push_back(&component);
    } else {
        Activate(component);
    }
}

// The destroyed component stays in the lists, skipped, until DropGone (before it is freed).
void Engine::UnregisterComponent(Component& component) {
    (void)component;
    listsDirty_ = true;
}

// Compares the order first and the creation number on a tie: order 1 with number 9 runs before
// order 2 with number 3. Creation numbers are unique within an engine, so the result is a strict
// order.
bool Engine::RunsBefore(const Component* a, const Component* b) {
    return std::pair(a->executionOrder_, a->creationSeq_) < std::pair(b->executionOrder_, b->creationSeq_);
}

void Engine::JoinAdded() {
    if (added_.empty()) return;
    assert(locked_ == 0 && "the component lists change only while no moment walks them");
    // Registered in creation order; a later type may still run earlier.
    std::stable_sort(added_.begin(), added_.end(), RunsBefore);
    // Appends the sorted newcomers that have the moment; a lacking of 0 takes every live one.
    auto join = [this](std::vector<Component*>& list, uint8_t lacking) {
        const size_t old = list.size();
        for (Component* c : added_)
            if (!c->IsDestroyed() && !(c->lacks_ & lacking)) list.push_back(c);
        // Both parts are sorted, so comparing the first new entry with the last old one tells
        // whether a merge is needed. Components of the same order arrive with higher creation
        // numbers and are simply appended.
        if (old > 0 && list.size() > old && RunsBefore(list[old], list[old - 1]))
            std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(old), list.end(), RunsBefore);
    };
    join(components_, 0);
    join(updates_, Component::kLacksUpdate);
    join(fixedUpdates_, Component::kLacksFixedUpdate);
    added_.clear();
}

// Reads the destroyed components, so it must run before the graveyard is cleared.
void Engine::DropGone() {
    if (!listsDirty_) return;
    assert(locked_ == 0 && "the component lists change only while no moment walks them");
    listsDirty_ = false;
    auto gone = [](const Component* c) { return c->IsDestroyed(); };
    std::erase_if(components_, gone);
    // WalkMoment also marks the lists dirty when a live component turns out to lack the moment; it
    // leaves that list here but stays in components_.
    std::erase_if(updates_, [](const Component* c) { return c->IsDestroyed() || (c->lacks_ & Component::kLacksUpdate); });
    std::erase_if(fixedUpdates_,
                  [](const Component* c) { return c->IsDestroyed() || (c->lacks_ & Component::kLacksFixedUpdate); });
    std::erase_if(added_, gone);
    std::erase_if(startQueue_, gone);
    std::erase_if(buildQueue_, gone);
}

// ---- objects ----

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    // A child takes its parent's scene, whichever scene is active.
    int scene = parent ? parent->sceneIndex_ : activeScene_;
    auto obj = std::make_shared<GameObject>(name, scene);
    GameObject* raw = obj.get();
    // The size counts empty places too, so the index matches the position until CloseObjectHoles
    // renumbers.
    raw->objectIndex_ = objects_.size();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform_.SetParent(&parent->transform_, false);
    return raw;
}

void Engine::KeepAcrossLoads(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    // Scene loads test roots only, so the object has to become one to be kept.
    if (object->transform_.Parent()) object->transform_.SetParent(nullptr, true);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneIndex_ = -1;
        for (Transform* c : o->transform_.Children()) stack.push_back(&c->GetGameObject());
    }
}

// Only marks the target; DestroyMarked does the work at the end of a frame. With no delay, or a
// negative one, that is the current frame's end. The delay runs on scaled time, so it stands still
// at time scale 0.
void Engine::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) go->destroyQueued_ = true;
    marked_.push_back({target->weak_from_this(), target, scaledTime_ + std::max(0.0f, delay)});
}

// The moments run before this returns, but the memory is held in the graveyard until the end of a
// frame.
void Engine::DestroyImmediate(Object* target) {
    if (!target || target->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(*c);
    } else {
        target->MarkDestroyed();
    }
}

void Engine::DestroyNow(GameObject& object) {
    if (object.IsDestroyed()) return;
    // Keeps the object alive through the moments below, which may drop other references to it.
    std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(object.shared_from_this());
    // Disable moments for the whole hierarchy first, then destroy moments, children first.
    std::vector<Transform*> children = object.transform_.Children();
    // Each child completes both its disable and its destroy moments here, before this object's own
    // components get either.
    for (Transform* t : children) DestroyNow(t->GetGameObject());
    std::vector<std::shared_ptr<Component>> comps = object.components_;
    for (auto& c : comps) c->beingDestroyed_ = true;
    // Two loops, so every component of this object has had OnDisable before the first OnDestroy.
    // The destroyed checks are there because a moment may destroy a sibling component.
    for (auto& c : comps) {
        if (c->IsDestroyed() || !c->enableCalled_) continue;
        c->enableCalled_ = false;
        Guarded(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        // A component that never had Awake gets no OnDestroy.
        if (c->awoken_) Guarded(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        componentRoutines_.StopAllHostedBy(c.get());
        UnregisterComponent(*c);
        c->MarkDestroyed();
        graveyard_.push_back(c);
    }
    object.MarkDestroyed();
    object.transform_.DetachFromParent();
    // Children still listed (created during the moments above) are orphaned and destroyed too.
    for (Transform* t : std::vector<Transform*>(object.transform_.Children())) DestroyNow(t->GetGameObject());
    // The place is emptied, not erased, so other objects keep their indices. It is still filled
    // while the moments run, and comparing the pointer makes sure no other object's place is
    // cleared.
    if (object.objectIndex_ < objects_.size() && objects_[object.objectIndex_] == keep) {
        objects_[object.objectIndex_] = nullptr;
        objectHoles_ = true;
    }
    graveyard_.push_back(keep);
}

// Moves objects, so code that destroys while reading Objects() should copy what it needs first. If
// places 1 and 3 of five are empty, the object at 4 moves to 2 and its index follows.
void Engine::CloseObjectHoles() const {
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); i++) objects_[i]->objectIndex_ = i;
    objectHoles_ = false;
}

// Same order of moments as in DestroyNow, for one component. Here it also leaves its owner's list,
// which is why walks over that list use a ComponentSnapshot.
void Engine::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    std::shared_ptr<Object> keep = component.shared_from_this();
    component.beingDestroyed_ = true;
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        Guarded(&component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken_) Guarded(&component, "OnDestroy", [&] { component.OnDestroy(); });
    componentRoutines_.StopAllHostedBy(&component);
    UnregisterComponent(component);
    component.MarkDestroyed();
    auto& list = component.owner_->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; }), list.end());
    graveyard_.push_back(keep);
}

void Engine::DestroyMarked() {
    if (marked_.empty()) return;
    std::vector<MarkedDestroy> due;
    // Marks still waiting stay in front, in order. At time 10, marks for 9.5, 12 and 10 leave 12
    // waiting and destroy the other two. Expired targets count as due, which clears them from the
    // list.
    auto it = std::stable_partition(marked_.begin(), marked_.end(),
                                    [&](const MarkedDestroy& m) { return m.at > scaledTime_ && !m.target.expired(); });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(marked_.end()));
    // Erased before any moment runs, so a Destroy called from OnDestroy is added without
    // disturbing this batch and is looked at next frame.
    marked_.erase(it, marked_.end());
    for (auto& m : due)
        if (!m.target.expired()) DestroyImmediate(m.raw);
}

// ---- moments ----

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Components enabled by a Start go into the emptied queue and start next frame.
    queue.swap(startQueue_);
    // Keep the engine's order within the batch.
    std::sort(queue.begin(), queue.end(), RunsBefore);
    std::vector<std::weak_ptr<Object>> alive;
    for (Component* c : queue) alive.push_back(c->weak_from_this());
    for (size_t i = 0; i < queue.size(); i++) {
        Component* c = queue[i];
        if (alive[i].expired() || c->IsDestroyed()) continue;
        // Cleared even if the component is inactive now; Activate then queues it again when it is
        // next enabled.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        Guarded(c, "Start", [c] { c->Start(); });
    }
}

// A listed component takes its turn when it is live, started, active and enabled (its enable moment
// ran and its disable moment has not), and has not turned out to lack the moment.
template <void (Component::*Moment)()>
void Engine::WalkMoment(const std::vector<Component*>& list, uint8_t lacking, const char* name) {
    // The caller holds the world lock, so the list neither grows nor shrinks during the walk.
    const size_t count = list.size();
    for (size_t i = 0; i < count; i++) {
        Component* c = list[i];
        if (c->IsDestroyed() || !c->started_ || !c->enableCalled_ || (c->lacks_ & lacking)) continue;
        Guarded(c, name, [c] { (c->*Moment)(); });
        // The component's base moment has just run and set the bit; DropGone takes it off this
        // list at the end of the frame.
        if (c->lacks_ & lacking) listsDirty_ = true;
    }
}

void Engine::FixedSteps() {
    const double step = static_cast<double>(fixedDelta_);
    // A step of 0 would never use up the accumulator and the loop would not end.
    if (step <= 0) return;
    // The epsilon lets a step run when rounding leaves the accumulator a hair short. A shortfall
    // of 5e-10 still counts as a whole step, and the small negative rest is then set to 0.
    while (fixedAccumulator_ + kStepEpsilon >= step) {
        fixedAccumulator_ -= step;
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        // While this is set DeltaTime returns the fixed delta, so the same component code works in
        // both kinds of update.
        inFixedStep_ = true;
        {
            // Locked for each step separately, so components created in one step have joined the
            // lists before the next.
            WorldLock lock(*this);
            WalkMoment<&Component::FixedUpdate>(fixedUpdates_, Component::kLacksFixedUpdate, "FixedUpdate");
            ForEachSystemWith(EngineSystem::kLacksFixedStep, [this](EngineSystem& s) { s.FixedStep(fixedDelta_); });
        }
        inFixedStep_ = false;
    }
}

void Engine::RunUpdates() {
    WorldLock lock(*this);
    WalkMoment<&Component::Update>(updates_, Component::kLacksUpdate, "Update");
}

// Does not ask for started_, so a component enabled earlier in the same step can get a contact
// before its Start.
void Engine::NotifyTrigger(GameObject& target, Collider& other) {
    if (target.IsDestroyed() || !target.ActiveInHierarchy()) return;
    const ComponentSnapshot comps(target.components_);
    for (const auto& c : comps) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guarded(c.get(), "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
}

void Engine::NotifyCollision(GameObject& target, const Collision& collision) {
    if (target.IsDestroyed() || !target.ActiveInHierarchy()) return;
    const ComponentSnapshot comps(target.components_);
    for (const auto& c : comps) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guarded(c.get(), "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
}

void Engine::SetFocus(bool focused) {
    WorldLock lock(*this);
    const size_t count = components_.size();
    for (size_t i = 0; i < count; i++) {
        Component* c = components_[i];
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guarded(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
    }
}

void Engine::RunQuit() {
    // Set before the moments so that they see IsQuitting. Disabled components are told as well,
    // and quitDone_ afterwards makes later Ticks return at once.
    quitting_ = true;
    {
        WorldLock lock(*this);
        const size_t count = components_.size();
        for (size_t i = 0; i < count; i++) {
            Component* c = components_[i];
            if (c->IsDestroyed()) continue;
            Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
        }
    }
    quitDone_ = true;
}

// ---- delayed calls ----

void Engine::AddDelayedCall(Component* owner, std::function<void()> action, float delay) {
    // A null owner ties the call to no component, so only its time decides. The weak reference
    // tells later whether raw may still be used.
    delayed_.push_back({owner ? owner->weak_from_this() : std::weak_ptr<Object>{}, owner, std::move(action),
                        scaledTime_ + std::max(0.0f, delay), frame_});
}

// Compares pointers without following them; null cancels the calls that have no owner.
void Engine::CancelDelayedCalls(const Component* owner) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return d.raw == owner; }),
                   delayed_.end());
}

void Engine::RunDelayedCalls() {
    if (delayed_.empty()) return;
    // Calls added while running wait for a later frame.
    std::vector<DelayedCall> due;
    // A call runs in a later frame than the one that issued it: with delay 0 in frame 7 it runs in
    // frame 8. Due calls run in the order they were added, not by due time.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return !(d.issuedFrame < frame_ && d.due <= scaledTime_);
    });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(delayed_.end()));
    // Removed before the actions run, so they may add calls freely. CancelDelayedCalls no longer
    // reaches calls already taken into this batch.
    delayed_.erase(it, delayed_.end());
    for (auto& d : due) {
        // Earlier actions of the batch may have destroyed the owner, so this is checked just
        // before each call.
        if (d.raw && (d.owner.expired() || d.raw->IsDestroyed())) continue;
        Guard(d.raw, "delayed call", d.action);
    }
}

}  // namespace engine
