/*
 * Registers MeshRenderer and its colour field with the scene data format during static
 * initialisation.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<MeshRenderer>("MeshRenderer").Field("color", &MeshRenderer::color);
    return true;
}();
}  // namespace

}  // namespace engine
