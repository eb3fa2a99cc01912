/*
 * Connects MeshFilter to the scene data format. A codec converts its shape to and from a name,
 * using the table behind PrimitiveShapeFromName, and a registration lists the fields under their
 * JSON keys. Registration runs during static initialisation, through the initialiser of a
 * constant.
 */
#include "engine/render/MeshFilter.h"

#include "engine/data/Register.h"

namespace engine {

// Shapes are written by name, so scene files read "shape": "Capsule".
template <>
struct FieldCodec<PrimitiveShape, void> {
    static std::string TypeName() { return "shape"; }
    static void Read(PrimitiveShape& out, const nlohmann::json& j, FieldContext&) {
        if (!j.is_string()) throw FieldError("expected a shape name (Box, Sphere, Capsule, Cylinder, Plane, Mesh)");
        const auto shape = PrimitiveShapeFromName(j.get<std::string>());
        if (!shape) throw FieldError("unknown shape '" + j.get<std::string>() + "'");
        // Assigned only after both checks, so a failed read leaves the previous shape in place.
        out = *shape;
    }
    static nlohmann::json Write(const PrimitiveShape& v, FieldContext&) { return std::string(PrimitiveShapeName(v)); }
};

namespace {
const bool registered = [] {
    RegisterComponent<MeshFilter>("MeshFilter")
        .Field("shape", &MeshFilter::shape)
        .Field("center", &MeshFilter::center)
        .Field("size", &MeshFilter::size)
        .Field("vertices", &MeshFilter::vertices)
        .Field("indices", &MeshFilter::indices);
    return true;
}();
}  // namespace

}  // namespace engine
