/*
 * Converts shapes to names and back by searching one shared table, so both directions agree. A new
 * shape needs an entry there.
 */
#include "engine/render/PrimitiveShape.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<PrimitiveShape, std::string_view>, 6> kNames{{
    {PrimitiveShape::Box, "Box"},
    {PrimitiveShape::Sphere, "Sphere"},
    {PrimitiveShape::Capsule, "Capsule"},
    {PrimitiveShape::Cylinder, "Cylinder"},
    {PrimitiveShape::Plane, "Plane"},
    {PrimitiveShape::Mesh, "Mesh"},
}};
}  // namespace

std::string_view PrimitiveShapeName(PrimitiveShape shape) {
    for (const auto& [s, name] : kNames)
        if (s == shape) return name;
    // A value outside the table reads as Box, so callers get a usable name rather than an empty
    // one.
    return "Box";
}

std::optional<PrimitiveShape> PrimitiveShapeFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

}  // namespace engine
