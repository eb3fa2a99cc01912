#pragma once

#include <cstdint>

// What a native ad component does.
enum class NativeAdActions : int32_t {
    None = 0,
    Load = 1,
    Show = 2,
    LoadAndShow = 3,
    Hide = 4,
    Destroy = 5
};
constexpr NativeAdActions LastEnumValue(NativeAdActions) { return NativeAdActions::Destroy; }
