#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a MeshFilter draws. Written by name in scene files ("Box", "Sphere", ...).
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Mesh };

std::string_view PrimitiveShapeName(PrimitiveShape shape);
// nullopt for a name that is not one of the shapes (names are case-sensitive).
std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name);

}  // namespace engine
