/*
 * Registers RawImage during static initialisation, so that data can set color and texture by name.
 */
#include "engine/ui/RawImage.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<RawImage>("RawImage").Field("color", &RawImage::color).Field("texture", &RawImage::texture);
    return true;
}();
}  // namespace
}  // namespace engine
