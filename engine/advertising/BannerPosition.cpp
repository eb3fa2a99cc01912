/*
 * Maps each banner anchor to its fixed upper-case name, returned as a view of a string literal
 * that stays valid for the whole run.
 */
#include "engine/advertising/BannerPosition.h"

namespace engine {

std::string_view NameOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft: return "TOP_LEFT";
        case BannerPosition::TopCenter: return "TOP_CENTER";
        case BannerPosition::TopRight: return "TOP_RIGHT";
        case BannerPosition::BottomLeft: return "BOTTOM_LEFT";
        case BannerPosition::BottomCenter: return "BOTTOM_CENTER";
        case BannerPosition::BottomRight: return "BOTTOM_RIGHT";
        case BannerPosition::Center: return "CENTER";
    }
    // Reached by values outside the enumerators, such as 7 cast to the type.
    return "UNKNOWN";
}

}  // namespace engine
