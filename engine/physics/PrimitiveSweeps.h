#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine::sweeps {

// Ray and sphere casts against one primitive shape, in the shape's own frame, for the physics
// queries: the same answers as Bullet's general convex casts for these shapes, at a fraction of
// their cost. Metres; `direction` is unit length and a cast covers `length` of it.
//
// A shape is a core (a box, a point or a segment) rounded by a radius: Bullet's boxes are their
// core box rounded by their collision margin for sphere casts, and sharp for rays; spheres and
// capsules are a point and a segment rounded by their radius.
struct Shape {
    enum class Core { Box, Point, Segment } core = Core::Point;
    glm::vec3 half{0.0f};  // Box: half extents of the core
    glm::vec3 a{0.0f}, b{0.0f};  // Segment: its ends
    float rounding = 0;
};

struct Hit {
    float distance = 0;  // how far the ray or the sphere's centre travelled
    glm::vec3 normal{0.0f};  // unit, out of the shape toward the caster
    glm::vec3 point{0.0f};   // the touch, on the shape's surface
};

// A sphere of radius > 0, moved as Bullet's continuous cast moves it: step by step toward the
// shape until within a millimetre of it, so that a grazing touch stops as early as Bullet's does.
// A sphere touching the shape at its start hits it at distance 0 when it moves into the shape and
// not at all when it moves out.
std::optional<Hit> SphereCast(const glm::vec3& origin, const glm::vec3& direction, float length, float radius,
                              const Shape& shape);

// A ray: the exact entry into the shape, or, for a ray that passes within `graze` of it, the
// point where it comes that close. A ray that starts inside the shape does not hit it; one that
// starts within `graze` of it hits it only when it heads into it.
std::optional<Hit> RayCast(const glm::vec3& origin, const glm::vec3& direction, float length, const Shape& shape,
                           float graze);

}  // namespace engine::sweeps
