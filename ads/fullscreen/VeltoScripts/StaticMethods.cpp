/*
 * Registers the component type by name as a side effect of initialising a constant.
 */
#include "ads/fullscreen/VeltoScripts/StaticMethods.h"

#include "engine/data/Register.h"

namespace VeltoScripts {
namespace {
const bool registered = [] {
    engine::RegisterComponent<StaticMethods>("VeltoScripts.StaticMethods");
    return true;
}();
}  // namespace
}  // namespace VeltoScripts
