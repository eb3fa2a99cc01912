#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

// Queries on the current engine's physics scene. Main thread only.
class Physics {
public:
    // Nearest collider along the ray within maxDistance (metres); triggers are hit unless told not.
    // The colliders of `ignore`'s own body are skipped: a caster inside its own collider (a
    // player's camera in the player's capsule) does not hit itself.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             bool hitTriggers = true, const GameObject* ignore = nullptr);
    // A sphere of radius swept along direction; distance is how far its centre travelled.
    static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                float maxDistance, bool hitTriggers = true,
                                                const GameObject* ignore = nullptr);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace engine
