#pragma once

#include <vector>

#include "engine/render/PrimitiveShape.h"

namespace engine {

// Triangles ready for drawing: six floats a vertex (position x, y, z, then the unit normal), three
// vertices a triangle, no index buffer. Built once per shape and kept by the player.
struct ShapeMesh {
    std::vector<float> vertices;

    int VertexCount() const { return static_cast<int>(vertices.size() / 6); }
};

// The unit primitive of a shape, centred on the origin: Box an edge of 1, Sphere a diameter of 1,
// Cylinder a diameter and height of 1 along +Y, Plane 1 by 1 facing +Y. A capsule keeps its round
// ends round, so it is built for its proportions: a diameter of 1 and a full height of
// heightOverDiameter (at least 1). Mesh has no unit primitive: an empty mesh. Coarse round shapes
// have a fraction of the facets, for the small parts of a figure (a knee, an eye) whose facets
// nobody sees.
ShapeMesh BuildPrimitiveMesh(PrimitiveShape shape, float heightOverDiameter = 2, bool coarse = false);

// The unit box with each face cut into a grid: x, y, z cells along each axis (at least 1). A large
// box drawn with cells gets the light worked out at more points of its faces.
ShapeMesh BuildBoxMesh(int x, int y, int z);

// A mesh given as x, y, z triples and triangles of indices into them, with one flat normal per
// triangle. Triangles naming a vertex that does not exist, and degenerate ones, are left out
// (skipped reports how many); a trailing incomplete triangle or coordinate is ignored.
ShapeMesh BuildTriangleMesh(const std::vector<float>& positions, const std::vector<int>& indices, int* skipped = nullptr);

}  // namespace engine
