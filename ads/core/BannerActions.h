#pragma once

#include <cstdint>

// What a banner ad component does.
enum class BannerActions : int32_t { None = 0, Show = 1, Hide = 2, Destroy = 3, Load = 4 };
constexpr BannerActions LastEnumValue(BannerActions) { return BannerActions::Load; }
