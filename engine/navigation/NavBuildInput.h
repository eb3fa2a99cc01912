#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/navigation/NavBuildSettings.h"

namespace engine {

enum class NavArea : std::uint8_t {
    // Surfaces an agent may stand on, where flat enough (see NavBuildSettings::agentMaxSlope).
    Walkable,
    // Solid geometry nothing stands on: it only blocks.
    Obstacle,
};

// The level geometry a NavigationWorld builds its mesh from, in world space (metres, +Y up).
//
// Triangles face the side from which their corners run counter-clockwise, i.e. the normal is
// cross(b - a, c - a); a floor's triangles must face up to be walkable. Boxes added with
// NavArea::Obstacle are kept as volumes: their whole footprint is cut out of the mesh, plus the
// agent radius around it, for any floor from (bottom - agentHeight) up to the box's top.
//
// A plain value: copy it, build from it on any thread that owns it.
class NavBuildInput {
public:
    struct ObstacleBox {
        glm::vec3 centre{0.0f};
        glm::vec3 halfExtents{0.0f};
        glm::quat rotation = glm::identity<glm::quat>();

        // World-space corners; bit 0 of the index picks +x, bit 1 +y, bit 2 +z (box-local).
        std::array<glm::vec3, 8> Corners() const;
    };

    NavBuildSettings settings;

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, NavArea area);
    // Adds an indexed triangle list. Returns false, adding nothing, when the index count is not a
    // multiple of three or an index is out of range.
    bool AddTriangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                      NavArea area);
    // A box of the given half extents, rotated about its centre. Walkable: its 12 triangles join
    // the mesh (the top is walkable, the sides too steep). Obstacle: a carved volume, see above.
    void AddBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::identity<glm::quat>(),
                NavArea area = NavArea::Walkable);
    void Clear();

    bool Empty() const { return indices_.empty() && obstacles_.empty(); }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    // Three per triangle.
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // One per triangle.
    const std::vector<NavArea>& TriangleAreas() const { return triangleAreas_; }
    const std::vector<ObstacleBox>& Obstacles() const { return obstacles_; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<NavArea> triangleAreas_;
    std::vector<ObstacleBox> obstacles_;
};

}  // namespace engine
