/*
 * Holds a sphere's centre and radius, and overrides Describe to give a ColliderDesc for a scale.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderDesc Describe(const Vector3& scale) const override;
};

}  // namespace engine
