#pragma once

#include <cstdint>

namespace VeltoAdScripts {

// Which scene-loader operation works out the scene to load.
enum class EnumSceneLoadingMethods : int32_t {
    None = 0,
    FncLoadScene = 1,
    FncRestartScene = 2,
    FncLoadNextScene = 3,
    FncLoadPrevScene = 4
};

}  // namespace VeltoAdScripts
