/*
 * Makes Light and four of its fields known by name during static initialisation.
 */
#include "engine/core/Light.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
// The bool exists only so that its initialiser runs the registration.
const bool registered = [] {
    RegisterComponent<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
    return true;
}();
}  // namespace
}  // namespace engine
