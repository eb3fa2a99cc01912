/*
 * Registers Light under the name "Light", with color and intensity as its fields.
 */
#include "engine/core/Light.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    return true;
}();
}  // namespace
}  // namespace engine
