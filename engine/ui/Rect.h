#pragma once

namespace engine {

// An axis-aligned rectangle in pixels: x, y the lower-left corner (y up), width and height.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
