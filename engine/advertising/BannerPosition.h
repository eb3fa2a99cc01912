#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// Where the advertising service anchors its banner on the screen.
enum class BannerPosition : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6
};
// The last value a scene or asset file may give (from 0).
constexpr BannerPosition LastEnumValue(BannerPosition) { return BannerPosition::Center; }

// The service's name of the anchor ("TOP_CENTER", ...).
std::string_view NameOf(BannerPosition position);

}  // namespace engine
