#pragma once

#include <cstdint>

namespace VeltoAdScripts {

// When an ad component acts: on click, when enabled, when disabled, or only when a script calls it.
enum class ActionTypes : int32_t {
    None = 0,
    Click = 1,
    OnEnable = 2,
    OnDisable = 3,
    ViaScript = 4
};
constexpr ActionTypes LastEnumValue(ActionTypes) { return ActionTypes::ViaScript; }

}  // namespace VeltoAdScripts
