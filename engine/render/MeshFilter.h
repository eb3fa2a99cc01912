#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/ResourceId.h"

namespace engine {

// The shape an object is drawn with, in its local frame (metres before the transform's scale).
// Box: full edge lengths `size`. Sphere: diameter size.x. Capsule and Cylinder: diameter size.x,
// full height size.y, along local +Y. Plane: size.x by size.z, facing +Y. Mesh: `vertices` (x, y, z
// triples) and `indices` (triangles, counter-clockwise seen from outside), scaled by `size`.
// Headless runs keep it as plain state; the desktop player draws it. Main thread only.
class MeshFilter : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    std::vector<float> vertices;
    std::vector<int> indices;

    // Names this filter's mesh to a renderer's cache (never another filter's, whatever address
    // a later one takes).
    ResourceId MeshId() const { return meshId_.Get(); }

private:
    OwnedResourceId meshId_;
};

}  // namespace engine
