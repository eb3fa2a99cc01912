#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
AxisFreeze FreezeOf(int flags) {
    AxisFreeze f;
    f.positionX = flags & static_cast<int>(RigidbodyConstraints::FreezePositionX);
    f.positionY = flags & static_cast<int>(RigidbodyConstraints::FreezePositionY);
    f.positionZ = flags & static_cast<int>(RigidbodyConstraints::FreezePositionZ);
    f.rotationX = flags & static_cast<int>(RigidbodyConstraints::FreezeRotationX);
    f.rotationY = flags & static_cast<int>(RigidbodyConstraints::FreezeRotationY);
    f.rotationZ = flags & static_cast<int>(RigidbodyConstraints::FreezeRotationZ);
    return f;
}

// Exact comparison works because FixedStep stores the values the transform itself reads back.
bool SamePose(const Vector3& a, const Vector3& b) { return a == b; }

// The transform's world pose and scale, as Position(), Rotation() and LossyScale() give them; a
// root's are its local values, read without the three calls (Sync reads every body's, several
// times a frame).
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    explicit WorldPose(const Transform& t)
        : position(t.Parent() ? t.Position() : t.LocalPosition()),
          rotation(t.Parent() ? t.Rotation() : t.LocalRotation()),
          scale(t.Parent() ? t.LossyScale() : t.LocalScale()) {}
};
}  // namespace

// As much room for a step's contacts as the world keeps, so that the first ones allocate nothing.
PhysicsSystem::PhysicsSystem() { events_.reserve(world_.Events().capacity()); }
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem::Entry& PhysicsSystem::EntryFor(GameObject& object) {
    auto it = entries_.find(&object);
    if (it != entries_.end() && it->second.object.Get() == &object) return it->second;
    if (it != entries_.end()) {
        world_.DestroyBody(it->second.body);
        entries_.erase(it);
        lastAsked_ = {};
    }
    Entry& e = entries_[&object];
    e.object = &object;
    e.transform = &object.GetTransform();
    // Its changes are listed from now on: a sync looks at those alone.
    object.GetTransform().Watch(changes_);
    walkNeeded_ = true;
    return e;
}

BodyId PhysicsSystem::BodyOf(const GameObject& object) {
    // Queries leave out, and a Rigidbody's calls ask for, the same object (the player) again and
    // again: the entry last found is kept (and forgotten whenever an entry is erased).
    Entry* e = lastAsked_.object == &object ? lastAsked_.entry : nullptr;
    if (!e) {
        auto it = entries_.find(&object);
        if (it == entries_.end()) return {};
        e = &it->second;
        lastAsked_ = {&object, e};
    }
    return e->object.Get() == &object ? e->body : BodyId{};
}

void PhysicsSystem::ColliderEnabled(Collider& c, bool enabled) {
    if (c.id_ == 0) {
        c.id_ = nextColliderId_++;
        colliders_[c.id_] = &c;
    }
    Entry& e = EntryFor(c.GetGameObject());
    for (size_t i = 0; i < e.colliders.size(); i++) {
        if (e.colliders[i].Get() == &c) {
            if (!e.dirty) world_.SetColliderEnabled(e.body, static_cast<uint32_t>(i), enabled);
            return;
        }
    }
    e.dirty = true;
    walkNeeded_ = true;
}

void PhysicsSystem::MarkDirty(const GameObject& object) {
    auto it = entries_.find(&object);
    if (it == entries_.end()) return;
    it->second.dirty = true;
    walkNeeded_ = true;
}

void PhysicsSystem::ColliderChanged(Collider& c) { MarkDirty(c.GetGameObject()); }

void PhysicsSystem::ObjectChanged(GameObject& object) { MarkDirty(object); }

void PhysicsSystem::ColliderGoing(Collider& c) {
    if (c.id_ != 0) MarkDirty(c.GetGameObject());
}

void PhysicsSystem::ColliderDestroyed(Collider& c) {
    colliders_.erase(c.id_);
    MarkDirty(c.GetGameObject());
}

void PhysicsSystem::RigidbodyChanged(Rigidbody& rb) {
    auto it = entries_.find(&rb.GetGameObject());
    if (it == entries_.end()) return;
    Entry& e = it->second;
    // The body may turn dynamic or stop being so: the next sync lists the dynamic ones again.
    walkNeeded_ = true;
    if (e.dirty || !world_.IsValid(e.body) || rb.IsDestroyed()) {
        e.dirty = true;
        return;
    }
    world_.SetKinematic(e.body, rb.isKinematic);
    world_.SetUseGravity(e.body, rb.useGravity);
    world_.SetDamping(e.body, rb.drag, rb.angularDrag);
    world_.SetMass(e.body, rb.mass);
    world_.SetFreeze(e.body, FreezeOf(rb.constraints));
}

void PhysicsSystem::Rebuild(Entry& e) {
    GameObject& obj = *e.object.Get();
    Vector3 velocity{0, 0, 0};
    Vector3 angular{0, 0, 0};
    if (world_.IsValid(e.body)) {
        velocity = world_.GetLinearVelocity(e.body);
        angular = world_.GetAngularVelocity(e.body);
        world_.DestroyBody(e.body);
    }
    e.body = {};
    e.colliders.clear();
    e.rigidbody = nullptr;
    e.dirty = false;
    Transform& t = obj.GetTransform();
    BodyDesc desc;
    desc.position = t.Position();
    desc.rotation = t.Rotation();
    Vector3 scale = t.LossyScale();
    for (Collider* c : obj.GetComponents<Collider>()) {
        if (c->id_ == 0) continue;  // not yet enabled once: joins when it is
        if (c->IsBeingDestroyed()) continue;
        ColliderDesc cd = c->Describe(scale);
        cd.isTrigger = c->isTrigger;
        cd.enabled = c->IsActiveAndEnabled();
        cd.userData = c->id_;
        desc.colliders.push_back(std::move(cd));
        e.colliders.push_back(c);
    }
    if (desc.colliders.empty()) return;
    Rigidbody* rb = obj.GetComponent<Rigidbody>();
    e.rigidbody = rb;
    if (rb) {
        desc.motion = rb->isKinematic ? MotionType::Kinematic : MotionType::Dynamic;
        desc.mass = rb->mass > 0 ? rb->mass : 1.0f;
        desc.useGravity = rb->useGravity;
        desc.linearDamping = rb->drag;
        desc.angularDamping = rb->angularDrag;
        desc.freeze = FreezeOf(rb->constraints);
        if (velocity == Vector3(0, 0, 0)) velocity = rb->velocity_;
        if (angular == Vector3(0, 0, 0)) angular = rb->angularVelocity_;
    }
    e.body = world_.CreateBody(desc);
    if (!world_.IsValid(e.body)) {
        Log::Error("Physics: could not build a body for '" + obj.Name() + "'");
        return;
    }
    if (e.body.index >= entryOfBody_.size()) entryOfBody_.resize(e.body.index + 1);
    entryOfBody_[e.body.index] = {e.body, &e};
    if (rb && !rb->isKinematic) {
        world_.SetLinearVelocity(e.body, velocity);
        world_.SetAngularVelocity(e.body, angular);
    }
    e.lastPosition = desc.position;
    e.lastRotation = desc.rotation;
    e.lastScale = scale;
}

void PhysicsSystem::SyncEntry(Entry& e) {
    const Transform& t = *e.transform;
    // Nothing on the transform's chain changed since the body last matched it.
    if (!e.dirty && t.LastChange() <= e.syncedAt) return;
    e.syncedAt = Transform::ChangeClock();
    const WorldPose pose(t);
    if (!e.dirty && pose.scale != e.lastScale) e.dirty = true;
    if (e.dirty) {
        Rebuild(e);
        // The body is new: the lists are made again at the next sync.
        walkNeeded_ = true;
        return;
    }
    // Code moved the object since the last step: the body follows.
    if ((!SamePose(pose.position, e.lastPosition) || pose.rotation != e.lastRotation) && world_.IsValid(e.body)) {
        world_.SetPose(e.body, pose.position, pose.rotation);
        e.lastPosition = pose.position;
        e.lastRotation = pose.rotation;
    }
}

void PhysicsSystem::SyncObject(const GameObject& object) {
    // Nothing changed since every body matched its transform.
    if (!walkNeeded_ && object.GetTransform().LastChange() <= syncedClock_) return;
    auto it = entries_.find(&object);
    if (it != entries_.end() && it->second.object.Get() == &object) SyncEntry(it->second);
}

void PhysicsSystem::SyncAll() {
    // Entries of objects gone are erased as they are passed (a scene's end erases them all in
    // this one walk); syncing an entry adds or erases none.
    bool erased = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.object.Get()) {
            SyncEntry(e);
            ++it;
            continue;
        }
        world_.DestroyBody(e.body);
        it = entries_.erase(it);
        erased = true;
    }
    if (erased) lastAsked_ = {};
    walkNeeded_ = false;
}

void PhysicsSystem::Sync() {
    if (walkNeeded_) {
        SyncAll();
    } else {
        // No entry is dirty (that asks for a walk of every entry), and every body matched its
        // transform at the last sync: only the transforms changed since then need a closer look.
        // (A sync changes no transform, so the list holds still while it is walked.)
        const std::vector<Transform*>& changed = changes_.List();
        for (size_t i = 0; i < changed.size(); i++)
            if (changed[i]) SyncObject(changed[i]->GetGameObject());
    }
    changes_.Clear();
    syncedClock_ = Transform::ChangeClock();
}

void PhysicsSystem::FixedStep(float dt) {
    Sync();
    world_.Step(dt);
    // The step moves dynamic bodies that are awake only; their transforms follow. When none of
    // those has children, every body still matches its transform afterwards.
    const bool wasSynced = !walkNeeded_ && Transform::ChangeClock() == syncedClock_;
    bool movedParents = false;
    for (const BodyId body : world_.MovedBodies()) {
        PhysicsWorld::BodyMotion motion;
        // (A body gone since, or no longer dynamic, reads as static.)
        if (!world_.ReadMotion(body, motion)) continue;
        if (body.index >= entryOfBody_.size() || entryOfBody_[body.index].body != body) continue;
        Entry& e = *entryOfBody_[body.index].entry;
        GameObject* obj = e.object.Get();
        if (!obj || e.dirty) continue;
        const Vector3 p = motion.position;
        // With every turn frozen the step cannot turn the body: its transform keeps the rotation
        // it gave the body (reading that back would only round it anew each step).
        const bool turns = motion.turns;
        const Quaternion q = turns ? motion.rotation : e.lastRotation;
        // A body at rest where its transform already stands: nothing to write.
        if (p == e.lastPosition && q == e.lastRotation) continue;
        Transform& t = obj->GetTransform();
        if (turns) t.SetPositionAndRotation(p, q);
        else t.SetPosition(p);
        // What the transform reads back is what the next Sync compares with.
        e.lastPosition = t.Position();
        e.lastRotation = t.Rotation();
        e.syncedAt = Transform::ChangeClock();
        movedParents = movedParents || t.ChildCount() > 0;
    }
    // Then the transforms changed since are those just written, each matching its body.
    if (wasSynced && !movedParents) {
        syncedClock_ = Transform::ChangeClock();
        changes_.Clear();
    }
    Deliver();
}

Collider* PhysicsSystem::ColliderById(uint64_t id) {
    auto it = colliders_.find(id);
    return it == colliders_.end() ? nullptr : it->second.Get();
}

void PhysicsSystem::Deliver() {
    if (world_.Events().empty()) return;
    events_.assign(world_.Events().begin(), world_.Events().end());
    Engine& engine = Engine::Current();
    // The handlers may change the world (see Engine::Tick): walked by index over the count taken first.
    const size_t count = events_.size();
    for (size_t i = 0; i < count; i++) {
        const ContactEvent ev = events_[i];
        Ref<Collider> a = ColliderById(ev.userDataA);
        Ref<Collider> b = ColliderById(ev.userDataB);
        if (!a || !b) continue;
        if (ev.kind == ContactKind::TriggerEnter) {
            engine.NotifyTrigger(a->GetGameObject(), *b);
            if (a && b) engine.NotifyTrigger(b->GetGameObject(), *a);
        } else {
            Vector3 va = world_.GetLinearVelocity(ev.bodyA);
            Vector3 vb = world_.GetLinearVelocity(ev.bodyB);
            Collision toA{b.Get(), &b->GetGameObject(), b->AttachedRigidbody(), vb - va};
            engine.NotifyCollision(a->GetGameObject(), toA);
            if (a && b) {
                Collision toB{a.Get(), &a->GetGameObject(), a->AttachedRigidbody(), va - vb};
                engine.NotifyCollision(b->GetGameObject(), toB);
            }
        }
    }
}

const PhysicsSystem::Entry* PhysicsSystem::EntryOfBody(BodyId body) const {
    if (body.index >= entryOfBody_.size() || entryOfBody_[body.index].body != body) return nullptr;
    return entryOfBody_[body.index].entry;
}

RaycastHit PhysicsSystem::ToHit(const RayHit& hit) {
    RaycastHit out;
    // The body that was hit is up to date (queries sync first): its entry holds its colliders by
    // their index in the body, and the object's Rigidbody it was built with (no search by id or
    // of the object's components).
    const Entry* e = EntryOfBody(hit.body);
    if (e && hit.collider < e->colliders.size()) out.collider = e->colliders[hit.collider].Get();
    if (out.collider) {
        out.gameObject = &out.collider->GetGameObject();
        const bool built = !e->dirty && e->object.Get() == out.gameObject;
        out.rigidbody = built ? e->rigidbody.Get() : out.collider->AttachedRigidbody();
    }
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    return out;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 bool hitTriggers, const GameObject* ignore) {
    // Lets the query see objects moved, rebuilt or removed since the last step. It also has to
    // precede BodyOf, because a rebuild replaces the body's handle. An empty BodyId ignores
    // nothing.
    Sync();
    auto hit = world_.Raycast(origin, direction, maxDistance, hitTriggers, ignore ? BodyOf(*ignore) : BodyId{});
    if (!hit) return std::nullopt;
    RaycastHit out = ToHit(*hit);
    if (!out.collider) return std::nullopt;
    return out;
}

std::optional<RaycastHit> PhysicsSystem::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, bool hitTriggers, const GameObject* ignore) {
    Sync();
    auto hit = world_.SphereCast(origin, radius, direction, maxDistance, hitTriggers,
                                 ignore ? BodyOf(*ignore) : BodyId{});
    if (!hit) return std::nullopt;
    RaycastHit out = ToHit(*hit);
    if (!out.collider) return std::nullopt;
    return out;
}

// ---- facade ----

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           bool hitTriggers, const GameObject* ignore) {
    return Engine::Current().GetSystem<PhysicsSystem>().Raycast(origin, direction, maxDistance, hitTriggers, ignore);
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, bool hitTriggers, const GameObject* ignore) {
    return Engine::Current().GetSystem<PhysicsSystem>().SphereCast(origin, radius, direction, maxDistance,
                                                                   hitTriggers, ignore);
}

// Gravity does not depend on poses, so these two go straight to the world without a sync.
Vector3 Physics::Gravity() { return Engine::Current().GetSystem<PhysicsSystem>().World().GetGravity(); }
void Physics::SetGravity(const Vector3& g) { Engine::Current().GetSystem<PhysicsSystem>().World().SetGravity(g); }

}  // namespace engine
