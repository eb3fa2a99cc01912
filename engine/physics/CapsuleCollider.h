#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's Y axis: height end to end, caps included.
class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;

    ColliderDesc Describe(const Vector3& scale) const override;
};

}  // namespace engine
