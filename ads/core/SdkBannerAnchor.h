#pragma once

#include <cstdint>

// Where the advertising SDK anchors its banner on the screen; the values are the SDK's own.
enum class SdkBannerAnchor : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    BottomLeft = 3,
    BottomCenter = 4,
    BottomRight = 5,
    Center = 6
};
