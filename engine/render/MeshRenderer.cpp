/*
 * Registers the component and its six material fields under their text names, during static
 * initialization, as a side effect of computing a file-local constant.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<MeshRenderer>("MeshRenderer")
        .Field("color", &MeshRenderer::color)
        .Field("texture", &MeshRenderer::texture)
        .Field("tiling", &MeshRenderer::tiling)
        .Field("shininess", &MeshRenderer::shininess)
        .Field("emissive", &MeshRenderer::emissive)
        .Field("castShadows", &MeshRenderer::castShadows);
    return true;
}();
}  // namespace

}  // namespace engine
