#pragma once

#include <cstdint>
#include <string>

// The requested banner placement.
enum class BannerPositions : int32_t {
    None = 0,
    Top = 1,
    Bottom = 2,
    TopLeft = 3,
    TopRight = 4,
    BottomLeft = 5,
    BottomRight = 6,
    Center = 7,
    Custom = 8
};
// The last value a scene or asset file may give (from 0).
constexpr BannerPositions LastEnumValue(BannerPositions) { return BannerPositions::Custom; }

// The value's name ("Top"), or its number when it has none.
std::string NameOf(BannerPositions value);
