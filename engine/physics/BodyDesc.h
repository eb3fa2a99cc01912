#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

enum class MotionType {
    Static,     // never moves by itself; moving it by hand is allowed but not cheap
    Dynamic,    // simulated: gravity, contacts, impulses
    Kinematic,  // moved only by SetPosition / SetRotation; pushes dynamic bodies, is never pushed
};

// Axes (world frame) along / around which the simulation may not move a dynamic body.
struct AxisFreeze {
    bool positionX = false;
    bool positionY = false;
    bool positionZ = false;
    bool rotationX = false;
    bool rotationY = false;
    bool rotationZ = false;

    friend bool operator==(const AxisFreeze&, const AxisFreeze&) = default;
};

struct ColliderDesc {
    ColliderShape shape = BoxShape{};
    // Rotation of the shape about its own centre, relative to the body.
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A trigger reports overlaps and never pushes anything.
    bool isTrigger = false;
    bool enabled = true;
    // Opaque to the physics layer; handed back in contact events and query hits.
    uint64_t userData = 0;
};

struct BodyDesc {
    MotionType motion = MotionType::Static;
    float mass = 1.0f;  // kg, > 0; used while the body is dynamic
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Fixed for the life of the body; each can be switched on and off (PhysicsWorld::
    // SetColliderEnabled) and between solid and trigger. Index in this list = collider index.
    std::vector<ColliderDesc> colliders;
    bool useGravity = true;
    // Fraction of velocity lost per second, 0..1 (v *= (1 - damping)^dt).
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    AxisFreeze freeze;
};

}  // namespace engine
