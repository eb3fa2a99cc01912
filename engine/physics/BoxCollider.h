#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box: centre and full size in the object's local frame (metres before scale).
class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    ColliderDesc Describe(const Vector3& scale) const override;
};

}  // namespace engine
