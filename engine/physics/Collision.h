#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// A solid contact that began, as seen from one of the two objects.
struct Collision {
    Collider* collider = nullptr;      // the other object's collider
    GameObject* gameObject = nullptr;  // the other object
    Rigidbody* rigidbody = nullptr;    // the other object's body, if any
    Vector3 relativeVelocity{0, 0, 0};
};

}  // namespace engine
