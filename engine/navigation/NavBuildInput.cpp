/*
 * Collects geometry for a navigation mesh build in two forms: indexed triangles with one area
 * each, and oriented obstacle boxes kept whole. New triangles are offset by the vertices already
 * stored, and three entries of indices_ go with each one of triangleAreas_. AddBox picks the form
 * by its area.
 */
#include "engine/navigation/NavBuildInput.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

std::array<glm::vec3, 8> NavBuildInput::ObstacleBox::Corners() const {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so corner 5 is (+x,
        // -y, +z). AddBox builds its faces from this numbering.
        glm::vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x,
                        (i & 2) ? halfExtents.y : -halfExtents.y,
                        (i & 4) ? halfExtents.z : -halfExtents.z};
        corners[i] = centre + rotation * local;
    }
    return corners;
}

void NavBuildInput::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                NavArea area) {
    auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {first, first + 1, first + 2});
    triangleAreas_.push_back(area);
}

bool NavBuildInput::AddTriangles(std::span<const glm::vec3> vertices,
                                 std::span<const std::uint32_t> indices, NavArea area) {
    // Both checks run before anything is appended, so a false return leaves the stored geometry
    // unchanged.
    if (indices.size() % 3 != 0) return false;
    for (std::uint32_t index : indices)
        if (index >= vertices.size()) return false;
    auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Indices arrive relative to the caller's own vertices: with 10 already stored, 2 becomes 12.
    for (std::uint32_t index : indices) indices_.push_back(first + index);
    triangleAreas_.insert(triangleAreas_.end(), indices.size() / 3, area);
    return true;
}

void NavBuildInput::AddBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                           const glm::quat& rotation, NavArea area) {
    ObstacleBox box{centre, glm::abs(halfExtents), glm::normalize(rotation)};
    if (area == NavArea::Obstacle) {
        obstacles_.push_back(box);
        return;
    }
    const std::array<glm::vec3, 8> corners = box.Corners();
    auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Each face: the axis it faces along, then its corners in order around it.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            // For axis 0 and side 1, base is corner 1, u is 1 and v is 2, which gives the quad 1,
            // 3, 7, 5 and the triangles 1-3-7 and 1-7-5.
            const int base = side << axis;
            const std::array<int, 4> quad = {base, base | (1 << u), base | (1 << u) | (1 << v),
                                             base | (1 << v)};
            glm::vec3 outward{0.0f};
            outward[axis] = side ? 1.0f : -1.0f;
            outward = box.rotation * outward;
            for (int t = 0; t < 2; ++t) {
                int a = quad[0], b = quad[1 + t], c = quad[2 + t];
                const glm::vec3 normal =
                    glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
                // A flat box has zero-area sides; they would only add noise to the voxels.
                if (glm::dot(normal, normal) < 1e-12f) continue;
                // Both sides of an axis use the same corner order, so side 0 winds inward until
                // this swap turns it to face out of the box.
                if (glm::dot(normal, outward) < 0.0f) std::swap(b, c);
                indices_.insert(indices_.end(), {first + a, first + b, first + c});
                triangleAreas_.push_back(NavArea::Walkable);
            }
        }
    }
}

// The lists are emptied together, since leftover indices would point at vertices that are gone.
void NavBuildInput::Clear() {
    vertices_.clear();
    indices_.clear();
    triangleAreas_.clear();
    obstacles_.clear();
}

}  // namespace engine
