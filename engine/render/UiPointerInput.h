#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// The primary pointer (a mouse button or a touch) on the drawn user interface: a press and release
// over the same interactable Button is a click of it; a press on a Slider drags its value along the
// slider's width. The player feeds it between frames with the draw list of the frame on screen
// (whose objects are alive until the next frame runs). Nothing here calls into the game: a click
// and a drag are handed back to the host, which makes them at the start of the next frame (as
// DeferredCalls does), never from inside a window-system callback. Main thread only.
class UiPointerInput {
public:
    // Returns whether the press landed on the interface (anything that takes the pointer), so the
    // host knows not to treat it as a press in the game.
    bool Press(const UiDrawList& list, const Vector2& position);
    void Move(const UiDrawList& list, const Vector2& position);
    struct Released {
        UiAction action = UiAction::None;  // an overlay's action released on
        Button* click = nullptr;           // the button to click (the host clicks it when the frame begins)
    };
    Released Release(const UiDrawList& list, const Vector2& position);
    void Leave();

    // The value the latest press or move drags a slider to, taken once: none when nothing moved.
    struct Dragged {
        Ref<Slider> slider;
        float value = 0;
    };
    std::optional<Dragged> TakeDrag();

    // The pointer for the next BuildUiDrawList.
    UiPointer Pointer() const;

private:
    void Drag(const Vector2& position);

    bool present_ = false;
    bool held_ = false;
    Vector2 position_{0, 0};
    Ref<Button> pressed_;
    Ref<Slider> dragged_;
    Rect dragRect_;
    UiAction pressedAction_ = UiAction::None;
    std::optional<Dragged> drag_;
};

}  // namespace engine
