#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine* current = nullptr;

// Engine clocks are kept in double; frame deltas and the fixed step are floats, and the
// accumulator compares against the float step widened to double, so whole steps stay exact.
constexpr double kStepEpsilon = 1e-9;
}  // namespace

Engine::Engine() : mainThread_(std::this_thread::get_id()) {
    if (current) throw std::logic_error("another Engine is already current");
    current = this;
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
    for (auto& o : objects_)
        if (!o->transform_.Parent()) roots.push_back(o);
    for (auto& r : roots) DestroyNow(*r);
    delayed_.clear();
    componentRoutines_.Clear();
    scheduler_.Clear();
    graveyard_.clear();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no Engine is running");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Guard(Component* component, const char* moment, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error((component ? component->Describe() : std::string("engine")) + ": exception in " +
                   moment + ": " + e.what());
    }
}

RoutineRunner::Clocks Engine::ComponentClocks() const { return {scaledTime_, realTime_, frame_}; }
RoutineRunner::Clocks Engine::SchedulerClocks() const { return {schedulerTime_, realTime_, frame_}; }

void Engine::Boot(int buildIndex) { RequestLoad(buildIndex); }

void Engine::Step(int frames, float dt) {
    for (int i = 0; i < frames; i++) Tick(dt);
}

void Engine::Tick(float realSeconds) {
    if (quitDone_) return;
    frame_++;
    // 1. Scene changes asked for during the last frame.
    LoadPendingScene();

    // 2. Clocks.
    if (realSeconds < 0) realSeconds = 0;
    realTime_ += realSeconds;
    unscaledDelta_ = std::min(realSeconds, maximumDelta_);
    scaledDelta_ = unscaledDelta_ * timeScale_;
    scaledTime_ += scaledDelta_;
    fixedAccumulator_ += scaledDelta_;

    for (EngineSystem* s : systemOrder_) s->BeginFrame();

    // 3-5.
    RunStarts();
    FixedSteps();
    RunUpdates();
    for (EngineSystem* s : systemOrder_) s->AfterUpdate(scaledDelta_);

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
    if (quitRequested_ && !quitting_) RunQuit();
    DestroyMarked();
    graveyard_.clear();
    for (EngineSystem* s : systemOrder_) s->EndFrame();
}

// ---- scenes ----

void Engine::RequestLoad(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) + ": the build list has " +
                   std::to_string(buildList_.size()) + " scenes");
        return;
    }
    pendingLoad_ = buildIndex;
}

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
    if (asyncLoad_ && pendingLoad_ < 0) {
        AsyncOperation& op = *asyncLoad_;
        const int frames = std::max(1, backgroundLoadFrames_);
        if (op.framesLoaded_ >= frames && op.allowActivation_) {
            pendingLoad_ = op.sceneIndex_;
        } else if (op.framesLoaded_ < frames) {
            op.framesLoaded_++;
            op.progress_ = std::min(0.9f, 0.9f * static_cast<float>(op.framesLoaded_) / static_cast<float>(frames));
        }
    }
    if (pendingLoad_ < 0) return;
    const int index = pendingLoad_;
    pendingLoad_ = -1;

    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform_.Parent() && !o->KeptAcrossLoads()) roots.push_back(o);
    for (auto& r : roots) DestroyNow(*r);

    activeScene_ = index;
    BeginBuild();
    try {
        if (buildList_[index].builder) buildList_[index].builder();
    } catch (const std::exception& e) {
        Log::Error("Scene '" + buildList_[index].name + "' failed to load: " + e.what());
    }
    EndBuild();
    if (asyncLoad_ && asyncLoad_->sceneIndex_ == index) {
        asyncLoad_->progress_ = 1;
        asyncLoad_->done_ = true;
        asyncLoad_.reset();
    }
    for (EngineSystem* s : systemOrder_) s->SceneLoaded(index);
}

// ---- building and activation ----

void Engine::BeginBuild() { buildDepth_++; }

void Engine::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Objects were queued in creation order; refreshing each object alone keeps that order.
    std::vector<Component*> queued;
    queued.swap(buildQueue_);
    std::vector<std::weak_ptr<Object>> owners;
    for (Component* c : queued) owners.push_back(c->weak_from_this());
    for (size_t i = 0; i < queued.size(); i++) {
        if (owners[i].expired() || queued[i]->IsDestroyed()) continue;
        Activate(*queued[i]);
    }
}

void Engine::Activate(Component& c) {
    GameObject& obj = *c.owner_;
    const bool objActive = obj.ActiveInHierarchy() && !obj.IsDestroyed();
    if (objActive && !c.awoken_) {
        c.awoken_ = true;
        Guard(&c, "Awake", [&] { c.Awake(); });
        if (c.IsDestroyed()) return;
    }
    const bool should = obj.ActiveInHierarchy() && c.enabled_ && !c.IsDestroyed();
    if (should && !c.enableCalled_) {
        c.enableCalled_ = true;
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    } else if (!should && c.enableCalled_) {
        c.enableCalled_ = false;
        Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (!obj.ActiveInHierarchy()) componentRoutines_.StopAllHostedBy(&c);
}

void Engine::RefreshActivation(GameObject& root) {
    if (root.IsDestroyed()) return;
    // Walk a copy: moments may add or remove components and children.
    std::vector<std::shared_ptr<Component>> comps = root.components_;
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        if (buildDepth_ > 0) {
            if (std::find(buildQueue_.begin(), buildQueue_.end(), c.get()) == buildQueue_.end())
                buildQueue_.push_back(c.get());
        } else {
            Activate(*c);
        }
    }
    std::vector<Transform*> children = root.transform_.Children();
    std::vector<std::weak_ptr<Object>> alive;
    for (Transform* t : children) alive.push_back(t->GetGameObject().weak_from_this());
    for (size_t i = 0; i < children.size(); i++)
        if (!alive[i].expired()) RefreshActivation(children[i]->GetGameObject());
}

void Engine::RegisterComponent(Component& component, std::type_index type) {
    (void)type;
    component.creationSeq_ = ++creationSeq_;
    auto key = [](const Component* c) { return std::pair(c->executionOrder_, c->creationSeq_); };
    auto it = std::upper_bound(components_.begin(), components_.end(), &component,
                               [&](const Component* a, const Component* b) { return key(a) < key(b); });
    components_.insert(it, &component);
    if (buildDepth_ > 0) {
        buildQueue_.push_back(&component);
    } else {
        Activate(component);
    }
}

void Engine::UnregisterComponent(Component& component) {
    auto it = std::find(components_.begin(), components_.end(), &component);
    if (it != components_.end()) components_.erase(it);
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), &component), startQueue_.end());
    buildQueue_.erase(std::remove(buildQueue_.begin(), buildQueue_.end(), &component), buildQueue_.end());
}

// ---- objects ----

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    int scene = parent ? parent->sceneIndex_ : activeScene_;
    auto obj = std::make_shared<GameObject>(name, scene);
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) raw->transform_.SetParent(&parent->transform_, false);
    return raw;
}

void Engine::KeepAcrossLoads(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    if (object->transform_.Parent()) object->transform_.SetParent(nullptr, true);
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneIndex_ = -1;
        for (Transform* c : o->transform_.Children()) stack.push_back(&c->GetGameObject());
    }
}

void Engine::Destroy(Object* target, float delay) {
    if (!target || target->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) go->destroyQueued_ = true;
    marked_.push_back({target->weak_from_this(), target, scaledTime_ + std::max(0.0f, delay)});
}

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
    std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(object.shared_from_this());
    // Disable moments for the whole hierarchy first, then destroy moments, children first.
    std::vector<Transform*> children = object.transform_.Children();
    for (Transform* t : children) DestroyNow(t->GetGameObject());
    std::vector<std::shared_ptr<Component>> comps = object.components_;
    for (auto& c : comps) {
        if (c->IsDestroyed() || !c->enableCalled_) continue;
        c->enableCalled_ = false;
        Guard(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        if (c->awoken_) Guard(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
        componentRoutines_.StopAllHostedBy(c.get());
        UnregisterComponent(*c);
        c->MarkDestroyed();
        graveyard_.push_back(c);
    }
    object.MarkDestroyed();
    object.transform_.DetachFromParent();
    // Children still listed (created during the moments above) are orphaned and destroyed too.
    for (Transform* t : std::vector<Transform*>(object.transform_.Children())) DestroyNow(t->GetGameObject());
    auto it = std::find(objects_.begin(), objects_.end(), keep);
    if (it != objects_.end()) objects_.erase(it);
    graveyard_.push_back(keep);
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    std::shared_ptr<Object> keep = component.shared_from_this();
    if (component.enableCalled_) {
        component.enableCalled_ = false;
        Guard(&component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.awoken_) Guard(&component, "OnDestroy", [&] { component.OnDestroy(); });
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
    auto it = std::stable_partition(marked_.begin(), marked_.end(),
                                    [&](const MarkedDestroy& m) { return m.at > scaledTime_ && !m.target.expired(); });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(marked_.end()));
    marked_.erase(it, marked_.end());
    for (auto& m : due)
        if (!m.target.expired()) DestroyImmediate(m.raw);
}

// ---- moments ----

void Engine::SnapshotComponents() {
    snapshot_.assign(components_.begin(), components_.end());
}

void Engine::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    queue.swap(startQueue_);
    // Keep the engine's order within the batch.
    std::sort(queue.begin(), queue.end(), [](const Component* a, const Component* b) {
        return std::pair(a->executionOrder_, a->creationSeq_) < std::pair(b->executionOrder_, b->creationSeq_);
    });
    std::vector<std::weak_ptr<Object>> alive;
    for (Component* c : queue) alive.push_back(c->weak_from_this());
    for (size_t i = 0; i < queue.size(); i++) {
        Component* c = queue[i];
        if (alive[i].expired() || c->IsDestroyed()) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void Engine::FixedSteps() {
    const double step = static_cast<double>(fixedDelta_);
    if (step <= 0) return;
    while (fixedAccumulator_ + kStepEpsilon >= step) {
        fixedAccumulator_ -= step;
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
        inFixedStep_ = true;
        SnapshotComponents();
        for (Component* c : snapshot_) {
            // Components destroyed during the walk stay allocated until the frame's end.
            if (c->IsDestroyed() || !c->started_ || !c->IsActiveAndEnabled()) continue;
            Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
        }
        for (EngineSystem* s : systemOrder_) s->FixedStep(fixedDelta_);
        inFixedStep_ = false;
    }
}

void Engine::RunUpdates() {
    SnapshotComponents();
    for (Component* c : snapshot_) {
        if (c->IsDestroyed() || !c->started_ || !c->IsActiveAndEnabled()) continue;
        Guard(c, "Update", [c] { c->Update(); });
    }
}

void Engine::NotifyTrigger(GameObject& target, Collider& other) {
    if (target.IsDestroyed() || !target.ActiveInHierarchy()) return;
    std::vector<std::shared_ptr<Component>> comps = target.components_;
    for (auto& c : comps) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guard(c.get(), "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    }
}

void Engine::NotifyCollision(GameObject& target, const Collision& collision) {
    if (target.IsDestroyed() || !target.ActiveInHierarchy()) return;
    std::vector<std::shared_ptr<Component>> comps = target.components_;
    for (auto& c : comps) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guard(c.get(), "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
    }
}

void Engine::SetFocus(bool focused) {
    SnapshotComponents();
    std::vector<Component*> list = snapshot_;
    for (Component* c : list) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::RunQuit() {
    quitting_ = true;
    SnapshotComponents();
    std::vector<Component*> list = snapshot_;
    for (Component* c : list) {
        if (c->IsDestroyed()) continue;
        Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    quitDone_ = true;
}

// ---- delayed calls ----

void Engine::AddDelayedCall(Component* owner, std::function<void()> action, float delay) {
    delayed_.push_back({owner ? owner->weak_from_this() : std::weak_ptr<Object>{}, owner, std::move(action),
                        scaledTime_ + std::max(0.0f, delay), frame_});
}

void Engine::CancelDelayedCalls(const Component* owner) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) { return d.raw == owner; }),
                   delayed_.end());
}

void Engine::RunDelayedCalls() {
    if (delayed_.empty()) return;
    // Calls added while running wait for a later frame.
    std::vector<DelayedCall> due;
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
        return !(d.issuedFrame < frame_ && d.due <= scaledTime_);
    });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(delayed_.end()));
    delayed_.erase(it, delayed_.end());
    for (auto& d : due) {
        if (d.raw && (d.owner.expired() || d.raw->IsDestroyed())) continue;
        Guard(d.raw, "delayed call", d.action);
    }
}

}  // namespace engine
