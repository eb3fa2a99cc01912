#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// How a CanvasScaler picks its scale from the screen's size and its reference resolution.
enum class ScreenMatchMode {
    // Between the width's ratio (0) and the height's (1) by matchWidthOrHeight, on a log scale.
    MatchWidthOrHeight,
    // The smaller ratio: the whole reference area fits on the screen, whichever way it is turned
    // (the height is matched on a screen wider than the reference, the width on a narrower one).
    Expand,
    // The larger ratio: the reference area covers the screen.
    Shrink,
};
constexpr ScreenMatchMode LastEnumValue(ScreenMatchMode) { return ScreenMatchMode::Shrink; }

// On a root canvas: the interface is laid out in reference units and scaled to the screen. Every
// offset and size of the RectTransforms under the canvas, the offsets of their transforms (pages
// slid aside) and the labels' font sizes are multiplied by the scale; anchors stay fractions of
// the parent. A canvas without one is laid out in pixels (scale 1). Main thread only.
class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    // On a screen taller than wide (a phone held upright), the reference width the interface is
    // laid out across instead of referenceResolution.x, when above 0: a narrower one gives larger
    // letters and buttons there, and the layout must fit that width. Screens wider than tall keep
    // the reference resolution.
    float portraitReferenceWidth = 0;

    // The scale for a screen of width by height pixels; 1 for a degenerate reference or screen.
    float ScaleFactor(float width, float height) const;
    // The scale for the current screen.
    float ScaleFactor() const;

    // The scale the interface object is drawn at: its root canvas' enabled scaler's, else 1.
    static float ScaleOf(const GameObject& object);
};

}  // namespace engine
