/*
 * Gives a banner position its enumerator's name through a switch, with the number as the fallback.
 */
#include "ads/core/BannerPositions.h"

std::string NameOf(BannerPositions value) {
    switch (value) {
        case BannerPositions::None: return "None";
        case BannerPositions::Top: return "Top";
        case BannerPositions::Bottom: return "Bottom";
        case BannerPositions::TopLeft: return "TopLeft";
        case BannerPositions::TopRight: return "TopRight";
        case BannerPositions::BottomLeft: return "BottomLeft";
        case BannerPositions::BottomRight: return "BottomRight";
        case BannerPositions::Center: return "Center";
        case BannerPositions::Custom: return "Custom";
    }
    // Reached only by a value without an enumerator: 9 cast to the type gives "9".
    return std::to_string(static_cast<int32_t>(value));
}
