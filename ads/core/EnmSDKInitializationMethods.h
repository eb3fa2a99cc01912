#pragma once

#include <cstdint>

// How the ads manager initialises its ad networks one after another.
enum class EnmSDKInitializationMethods : int32_t {
    None = 0,
    Sequential = 1,
    PerFrame = 2,
    TimeBased = 3
};
