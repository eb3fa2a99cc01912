#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Collider geometry. Lengths are in metres, in the frame of the body that owns the collider;
// `centre` places the shape's middle relative to the body's position.

struct BoxShape {
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};  // full edge lengths, each > 0
};

struct SphereShape {
    glm::vec3 centre{0.0f};
    float radius = 0.5f;  // > 0
};

enum class ShapeAxis { X, Y, Z };

struct CapsuleShape {
    glm::vec3 centre{0.0f};
    float radius = 0.5f;   // > 0
    float height = 2.0f;   // end to end, caps included; below 2 * radius the capsule is a sphere
    ShapeAxis axis = ShapeAxis::Y;
};

// A triangle list. The collider keeps its own copy of the data.
// On a static or kinematic body a solid mesh collides as its exact triangles (both faces). On a
// dynamic body, and wherever it is a trigger, it acts as the convex hull of its vertices, because
// triangle soups have no inside: a body fully inside one would not count as overlapping it.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, each < vertices.size()
    glm::vec3 centre{0.0f};         // offset added to every vertex
};

using ColliderShape = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

}  // namespace engine
