#pragma once

#include <cstdint>

// How the ads manager initialises its ad networks one after another.
enum class EnmSDKInitializationMethods : int32_t {
    None = 0,
    Sequential = 1,
    PerFrame = 2,
    TimeBased = 3
};
// The last value a scene or asset file may give (from 0).
constexpr EnmSDKInitializationMethods LastEnumValue(EnmSDKInitializationMethods) { return EnmSDKInitializationMethods::TimeBased; }
