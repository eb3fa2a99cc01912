#pragma once

#include <string>

#include "engine/physics/Collider.h"

namespace engine {

// A mesh collider. The product's meshes are boxes: `mesh` names a built-in mesh ("Cube", a unit
// cube scaled by `meshSize`); a trigger or dynamic mesh acts as its convex hull.
class MeshCollider : public Collider {
public:
    std::string mesh = "Cube";
    Vector3 meshSize{1, 1, 1};
    bool convex = false;

    ColliderDesc Describe(const Vector3& scale) const override;
};

}  // namespace engine
