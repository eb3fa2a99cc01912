#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Keeps one physics body per object that has colliders, in step with the components: builds and
// rebuilds bodies, copies poses between transforms and bodies around each step, and delivers
// trigger and collision entries to the objects' components. Main thread only.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    PhysicsWorld& World() { return world_; }

    void FixedStep(float dt) override;

    // Brings bodies up to date with the components and transforms (also before queries).
    void Sync();
    // The same for one object's body only (what an impulse on it needs).
    void SyncObject(const GameObject& object);
    // `ignore`: an object whose own body is skipped (none for nullptr).
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      bool hitTriggers, const GameObject* ignore = nullptr);
    std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance, bool hitTriggers, const GameObject* ignore = nullptr);

    // Component notifications.
    void ColliderEnabled(Collider& c, bool enabled);
    void ColliderChanged(Collider& c);
    // Disabled as it is destroyed: its body changes at the next sync (or goes, with its object).
    void ColliderGoing(Collider& c);
    void ColliderDestroyed(Collider& c);
    void RigidbodyChanged(Rigidbody& rb);
    // The object's body must be rebuilt (a Rigidbody came or went).
    void ObjectChanged(GameObject& object);
    // The body of the object's entry, if built.
    BodyId BodyOf(const GameObject& object);

private:
    struct Entry {
        Ref<GameObject> object;
        const Transform* transform = nullptr;  // the object's, read while the entry is listed
        BodyId body;
        std::vector<Ref<Collider>> colliders;  // index = collider index in the body
        Ref<Rigidbody> rigidbody;              // the object's Rigidbody the body was built with
        bool dirty = true;
        Vector3 lastPosition{0, 0, 0};
        Quaternion lastRotation{1, 0, 0, 0};
        Vector3 lastScale{1, 1, 1};
        // The transforms' change clock when the body last matched the transform (see Transform).
        uint64_t syncedAt = 0;
    };

    Entry& EntryFor(GameObject& object);
    // The object's body must be rebuilt before the next query or step.
    void MarkDirty(const GameObject& object);
    void Rebuild(Entry& e);
    void SyncEntry(Entry& e);
    // Every entry: drops those whose object is gone, rebuilds dirty bodies, lists them again.
    void SyncAll();
    void Deliver();
    Collider* ColliderById(uint64_t id);
    // The entry whose body this is, for a body alive in the world (a hit's or a contact's).
    const Entry* EntryOfBody(BodyId body) const;
    RaycastHit ToHit(const RayHit& hit);

    PhysicsWorld world_;
    // The transforms of the objects it keeps bodies for that changed since the last sync.
    TransformChanges changes_;
    std::unordered_map<const GameObject*, Entry> entries_;
    std::unordered_map<uint64_t, Ref<Collider>> colliders_;
    uint64_t nextColliderId_ = 1;
    std::vector<ContactEvent> events_;  // copy of the step's events, reused
    // Every body matched its transform when the transforms' change clock stood at syncedClock_,
    // unless walkNeeded_: then an entry is new, dirty or gone, or a body changed its motion. Sync
    // does nothing while both hold.
    uint64_t syncedClock_ = 0;
    bool walkNeeded_ = true;
    struct Asked {
        const GameObject* object = nullptr;
        Entry* entry = nullptr;
    };
    Asked lastAsked_;  // the entry the last look-up of BodyOf found
    // By body index: the body built there last and its entry. An entry is erased only after its
    // body is destroyed, so a body alive in the world finds its entry here.
    struct BuiltBody {
        BodyId body;
        Entry* entry = nullptr;
    };
    std::vector<BuiltBody> entryOfBody_;
};

}  // namespace engine
