#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BodyDesc.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/RayHit.h"

namespace engine {

// The physics simulation: rigid bodies made of colliders, fixed steps, contact-begin events and
// ray / sphere queries. Units: metres, seconds, kilograms, radians; +Y is up. Positions and
// rotations are world-frame; a body's position is also its centre of mass and the point it rotates
// about, whatever the offsets of its colliders.
//
// Threads: none of it is thread-safe; use one world from one thread (the simulation thread).
// Lifetime: bodies live until DestroyBody or the world's destruction. Calls that take a BodyId
// failing IsValid do nothing, and getters then return zero / identity / false. A collider index
// out of range is treated the same way.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Default (0, -9.81, 0) m/s².
    void SetGravity(glm::vec3 gravity);
    glm::vec3 GetGravity() const;

    // Returns a none handle (and logs an error) for a descriptor that cannot be built: a
    // non-positive size or radius, a malformed mesh, or a dynamic body with mass <= 0. A body
    // without solid colliders is allowed (it only moves and carries triggers); it does not turn.
    BodyId CreateBody(const BodyDesc& desc);
    // Ends the body's overlaps without reporting anything; bodies resting on it wake up.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;

    // Moving a body by hand is a teleport: it wakes the body and takes effect for queries at once.
    // For a kinematic body it is also how it moves: the next Step gives it the velocity that
    // covers the distance in that step, so it pushes what it meets.
    glm::vec3 GetPosition(BodyId body) const;
    void SetPosition(BodyId body, glm::vec3 position);
    glm::quat GetRotation(BodyId body) const;
    void SetRotation(BodyId body, glm::quat rotation);
    // Both at once: the same as SetPosition then SetRotation, for the cost of one move.
    void SetPose(BodyId body, glm::vec3 position, glm::quat rotation);

    // m/s and rad/s. Setting velocities applies to dynamic bodies only (kinematic bodies take
    // theirs from how they are moved) and leaves frozen axes at zero.
    glm::vec3 GetLinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);
    // Impulse at the centre of mass, N·s; dynamic bodies only.
    void AddImpulse(BodyId body, glm::vec3 impulse);

    MotionType GetMotionType(BodyId body) const;
    void SetMotionType(BodyId body, MotionType motion);
    // true: kinematic; false: dynamic.
    void SetKinematic(BodyId body, bool kinematic);

    float GetMass(BodyId body) const;
    // kg; non-positive values are ignored.
    void SetMass(BodyId body, float mass);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    // See BodyDesc: fractions of velocity lost per second, clamped to 0..1.
    void SetDamping(BodyId body, float linear, float angular);
    AxisFreeze GetFreeze(BodyId body) const;
    void SetFreeze(BodyId body, const AxisFreeze& freeze);

    // Only dynamic bodies sleep. A sleeping body is not simulated until something touches it, it
    // is moved, or it is given velocity or an impulse.
    void Sleep(BodyId body);
    void WakeUp(BodyId body);
    bool IsSleeping(BodyId body) const;

    // A dynamic body's state as a step left it, read at once (what a write-back to its object
    // needs). `rotation` is filled only when the body can turn (some turn not frozen). False,
    // and `out` untouched, for a body that is not dynamic or not valid.
    struct BodyMotion {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool sleeping = false;
        bool turns = true;
    };
    bool ReadMotion(BodyId body, BodyMotion& out) const;
    // The dynamic bodies the last Step moved: those awake after it, in no particular order. A
    // body asleep through a step, or put to sleep by it, is not listed (it did not move). The
    // list holds until the next Step; a body destroyed since fails IsValid.
    const std::vector<BodyId>& MovedBodies() const;

    uint32_t ColliderCount(BodyId body) const;
    uint64_t GetUserData(BodyId body, uint32_t collider) const;
    // Disabling ends the collider's overlaps (silently); enabling it while still overlapping
    // something reports a new entry at the next Step.
    void SetColliderEnabled(BodyId body, uint32_t collider, bool enabled);
    bool IsColliderEnabled(BodyId body, uint32_t collider) const;
    // Switching between trigger and solid ends the collider's overlaps, like disabling.
    void SetTrigger(BodyId body, uint32_t collider, bool isTrigger);
    bool IsTrigger(BodyId body, uint32_t collider) const;

    // Advances by exactly one step of dt seconds (no sub-steps); dt <= 0 does nothing.
    void Step(float dt);
    // Contacts that began during the last Step. Reported, per pair of colliders:
    //  - TriggerEnter when one of them is a trigger and at least one body is dynamic or kinematic;
    //  - CollisionEnter when both are solid and at least one body is dynamic.
    // A pair is reported again only after its overlap has ended. The vector is reused by the next
    // Step (and cleared by one with dt <= 0): copy what must outlive it.
    const std::vector<ContactEvent>& Events() const;

    // Queries on the current state, also valid between steps. `direction` need not be unit
    // length; a zero direction or a non-positive maxDistance finds nothing. `ignore` names a body
    // whose colliders are skipped (usually the caster's own). Disabled colliders are never hit;
    // triggers only when hitTriggers is true.
    //
    // The query policy, the same as Bullet's own casts of the same shapes (held against them in
    // the tests) except where said:
    //  - Shapes: a box is its full size for rays; for sphere casts it is its size less Bullet's
    //    collision margin (4 cm, or less on a small box), rounded by that margin, so a sphere
    //    meets a box's edge or corner up to about 1 cm later than a sharp box would allow.
    //    Spheres and capsules are exact for both. Meshes are Bullet's own casts.
    //  - Start inside: a ray that starts inside a shape does not hit that shape (it finds what
    //    lies beyond). A sphere that overlaps a shape at its start hits it at distance 0 when it
    //    moves into it and not at all when it moves out of it or along it.
    //  - Grazing: a ray that passes within kRayGraze (0.1 mm) of a surface without entering
    //    touches it where it comes that close (rounding in the change of frame does not turn a
    //    ray along a face into a miss). A ray that starts within kRayGraze of a surface hits it
    //    only when it heads into it: pointing away or along it, it finds nothing there (not a
    //    hit at distance 0); heading in, it hits it at once (where Bullet's ray misses it).
    //  - Distances: a ray's distance is to the surface itself (Bullet's stop up to about 1 cm
    //    short on a glancing ray); a sphere's is how far its centre travelled, to within 1 mm
    //    of the touch, as Bullet's continuous cast stops.
    static constexpr float kRayGraze = 1e-4f;
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  bool hitTriggers = true, BodyId ignore = {}) const;
    // Sweeps a sphere of `radius` from `origin`; RayHit::distance is how far its centre travelled.
    // A collider that already overlaps the sphere at the origin may be reported at distance 0.
    std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, bool hitTriggers = true,
                                     BodyId ignore = {}) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
