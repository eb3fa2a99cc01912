#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

// The layout of a user-interface object, beside its Transform. Its rectangle is placed inside the
// parent's rectangle (the nearest ancestor with a RectTransform) by anchors given as fractions of
// the parent's size, an offset in pixels and a size delta in pixels. A root canvas (an object
// with a Canvas and no RectTransform above it) covers the whole screen, Screen::Width() by
// Screen::Height(); any other rectangle without a parent rectangle is placed on the screen.
// Offsets and sizes are in the canvas' units: pixels, times the scale of a CanvasScaler on the root
// canvas (1 without one). Rectangles on the screen are in pixels, y up from the bottom edge.
// Main thread only; values are computed from the chain on every read.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The pivot's offset from the anchors' reference point (the anchors' box at the pivot).
    Vector2 anchoredPosition{0, 0};
    // Size minus the anchors' span of the parent's size.
    Vector2 sizeDelta{100, 100};
    // The point the rectangle is placed and turned about, as a fraction of its own size.
    Vector2 pivot{0.5f, 0.5f};

    // Lower-left corner relative to the lower-left anchor, and upper-right corner relative to the
    // upper-right anchor. Setting one keeps the other corner where it is.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(const Vector2& offset);
    void SetOffsetMax(const Vector2& offset);

    // Width and height in pixels.
    Vector2 Size() const;
    // The rectangle in its own space, relative to the pivot: x = -pivot.x * width, y = -pivot.y *
    // height. One pixel is one unit, so no further pixel adjustment applies.
    Rect PixelAdjustedRect() const;
    // Where the layout puts the rectangle on the screen.
    Rect ScreenRect() const;

private:
    Rect ParentRect() const;
};

}  // namespace engine
