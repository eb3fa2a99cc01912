/*
 * Computes where a rectangle lies on the screen from its anchors, offsets and pivot. ScreenRect
 * takes the enclosing rectangle from ParentRect, which calls the ancestor's ScreenRect in turn, so
 * a read recurses up to a root canvas or the bare screen. The offset methods convert between
 * corners and the stored anchoredPosition and sizeDelta.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    return true;
}();

const RectTransform* ParentRectTransform(const GameObject& object) {
    for (const GameObject* o = object.Parent(); o; o = o->Parent())
        if (const auto* r = o->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Rect ScreenArea() { return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
}  // namespace

Vector2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }

Vector2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }

void RectTransform::SetOffsetMin(const Vector2& offset) {
    // The position takes up the part of the change that holds the upper corner still. With size
    // 100, pivot 0.5 and position 0, a new minimum of -30 is a change of 20: size 80, position 10,
    // and the maximum stays 50.
    const Vector2 change = offset - OffsetMin();
    sizeDelta -= change;
    anchoredPosition += change * (Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(const Vector2& offset) {
    const Vector2 change = offset - OffsetMax();
    sizeDelta += change;
    anchoredPosition += change * pivot;
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* parent = ParentRectTransform(GetGameObject())) return parent->ScreenRect();
    return ScreenArea();
}

Vector2 RectTransform::Size() const {
    const Rect r = ScreenRect();
    return {r.width, r.height};
}

Rect RectTransform::ScreenRect() const {
    // A canvas below another RectTransform is no root here and is placed by its own anchors.
    const bool rootCanvas = !ParentRectTransform(GetGameObject()) && GetGameObject().GetComponent<Canvas>();
    if (rootCanvas) return ScreenArea();
    const Rect parent = ParentRect();
    const Vector2 parentOrigin{parent.x, parent.y};
    const Vector2 parentSize{parent.width, parent.height};
    // Offsets are in the canvas' units: pixels times its scaler's scale.
    const float scale = CanvasScaler::ScaleOf(GetGameObject());
    // Only the offsets are scaled, as parentSize is already in pixels. In a parent 1000 wide at x
    // 0, anchors at 0.5 with offsets -50 and 50 at scale 2 put the edges at 400 and 600.
    const Vector2 lower = parentOrigin + parentSize * anchorMin + OffsetMin() * scale;
    const Vector2 upper = parentOrigin + parentSize * anchorMax + OffsetMax() * scale;
    // Nothing is clamped: a sufficiently negative sizeDelta gives a negative width or height.
    return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

Rect RectTransform::PixelAdjustedRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace engine
