#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class GameObject;
class Slider;

// What the player's own overlays (the test ad screen) let the pointer do; None for the scene's UI.
enum class UiAction { None, SkipAd, CloseAd };

// One rectangle or label of the user interface, in screen pixels (y up from the bottom edge),
// drawn in list order over the 3D view. Colours carry the canvas groups' alpha and the button's
// hover, pressed and disabled tints.
struct UiElement {
    enum class Kind { Rect, Text };
    Kind kind = Kind::Rect;
    Rect rect;
    Color color{1, 1, 1, 1};
    float fill = 1;        // Rect: the filled share, from the left edge
    std::string text;      // Text: centred in rect
    float fontSize = 28;   // Text: pixels
    TextAlignment align = TextAlignment::Center;  // Text: across its rect
    float cornerRadius = 0;
    // Rect: the picture drawn in it, tinted by color (an Image's sprite, a RawImage's texture);
    // empty draws the plain colour. "Button" is stretched by its edges (its corners keep their size).
    std::string texture;
    // What the pointer reaches at this element: the Button (and Slider) on its object or above
    // it; raycastTarget is false for labels, for pictures that do not take the pointer and under a
    // canvas group that does not block raycasts.
    GameObject* object = nullptr;
    Button* button = nullptr;
    Slider* slider = nullptr;
    bool raycastTarget = true;
    UiAction action = UiAction::None;
};

// The pointer over the window: where it is (pixels, y up), whether the primary button is held and
// the button it went down on (hover shows on any button under it, pressed only on that one).
struct UiPointer {
    bool present = false;
    Vector2 position{0, 0};
    bool held = false;
    const Button* pressedButton = nullptr;
};

struct UiDrawList {
    std::vector<UiElement> elements;

    // The topmost element under the point that takes the pointer (raycastTarget), or nullptr. A
    // filled bar takes it only over its filled share.
    const UiElement* HitTest(const Vector2& point) const;
};

// The user interface of the current engine's scenes for a window of width by height pixels: every
// enabled Canvas on an active object, by sorting order (then creation order), each drawn depth
// first with parents under their children. Images draw as filled rectangles (with their sprite's
// picture, if any), RawImages as their texture, Text as labels,
// Sliders as a track with a handle, a ParticleSystem on a canvas as a picture per speck. A canvas group's alpha multiplies down the tree; a button that
// is not interactable is dimmed. Offsets of transforms under a canvas (menu pages slid aside) move
// what is drawn by their x, y in pixels. Main thread only.
UiDrawList BuildUiDrawList(int width, int height, const UiPointer& pointer);

}  // namespace engine
