/*
 * Registers Canvas during static initialisation, with sortingOrder as its one data field.
 */
#include "engine/ui/Canvas.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    return true;
}();
}  // namespace
}  // namespace engine
