#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/BodyId.h"

namespace engine {

// Nearest hit of a ray or sphere cast.
struct RayHit {
    uint64_t userData = 0;  // the collider's ColliderDesc::userData
    BodyId body;
    uint32_t collider = 0;  // index into the body's BodyDesc::colliders
    glm::vec3 point{0.0f};   // world position of the touch, metres
    glm::vec3 normal{0.0f};  // unit surface normal at the touch, facing the caster
    float distance = 0.0f;  // metres along the direction; for a sphere cast, how far its centre moved
};

}  // namespace engine
