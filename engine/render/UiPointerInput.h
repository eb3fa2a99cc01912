#pragma once

#include "engine/core/Ref.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// The primary pointer (a mouse button or a touch) on the drawn user interface: a press and release
// over the same interactable Button is a click of it; a press on a Slider drags its value along the
// slider's width. The player feeds it between frames with the draw list of the frame on screen
// (whose objects are alive until the next frame runs). Main thread only.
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
};

}  // namespace engine
