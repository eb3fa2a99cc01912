/*
 * Turns pointer events into button clicks, overlay actions and slider values. Press records what
 * it hit, Move updates the slider value from that record, and Release compares it with what lies
 * under the pointer then. Release and Leave clear the record but not drag_, so the last value can
 * still be taken.
 */
#include "engine/render/UiPointerInput.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace engine {

bool UiPointerInput::Press(const UiDrawList& list, const Vector2& position) {
    present_ = true;
    held_ = true;
    position_ = position;
    pressed_.Reset();
    dragged_.Reset();
    pressedAction_ = UiAction::None;
    const UiElement* hit = list.HitTest(position);
    if (!hit) return false;
    pressedAction_ = hit->action;
    if (hit->action == UiAction::None) {
        if (hit->button && hit->button->IsInteractable()) pressed_.Reset(hit->button);
        if (hit->slider) {
            dragged_.Reset(hit->slider);
            // The slider's own rectangle: the element drawn for the slider's object.
            dragRect_ = hit->rect;
            // The hit element may be drawn for another object than the slider's, and its rectangle
            // would give the wrong scale.
            for (const UiElement& e : list.elements)
                if (e.object == &hit->slider->GetGameObject()) {
                    dragRect_ = e.rect;
                    break;
                }
            Drag(position);
        }
    }
    return true;
}

void UiPointerInput::Move(const UiDrawList& list, const Vector2& position) {
    (void)list;
    present_ = true;
    position_ = position;
    if (held_) Drag(position);
}

UiPointerInput::Released UiPointerInput::Release(const UiDrawList& list, const Vector2& position) {
    position_ = position;
    held_ = false;
    const UiElement* hit = list.HitTest(position);
    // Read before the resets, which must also run when the release hits nothing.
    Button* pressed = pressed_.Get();
    const UiAction pressedAction = pressedAction_;
    pressed_.Reset();
    dragged_.Reset();
    pressedAction_ = UiAction::None;
    Released released;
    if (!hit) return released;
    if (pressedAction != UiAction::None) {
        if (hit->action == pressedAction) released.action = pressedAction;
    } else if (pressed && hit->button == pressed && pressed->IsInteractable()) {
        released.click = pressed;
    }
    return released;
}

void UiPointerInput::Leave() {
    present_ = false;
    held_ = false;
    pressed_.Reset();
    dragged_.Reset();
    pressedAction_ = UiAction::None;
}

std::optional<UiPointerInput::Dragged> UiPointerInput::TakeDrag() {
    std::optional<Dragged> taken = std::move(drag_);
    // A moved-from optional still holds a value, so without this the next call would return one
    // again.
    drag_.reset();
    return taken;
}

UiPointer UiPointerInput::Pointer() const { return {present_, position_, held_, pressed_.Get()}; }

void UiPointerInput::Drag(const Vector2& position) {
    Slider* slider = dragged_.Get();
    if (!slider || dragRect_.width <= 0) return;
    float share = (position.x - dragRect_.x) / dragRect_.width;
    // Beyond either edge the value stays at its limit. With x 100, width 200 and a range of 0 to
    // 10, position 150 gives share 0.25 and value 2.5.
    share = share < 0 ? 0 : (share > 1 ? 1 : share);
    drag_ = Dragged{Ref<Slider>(slider), slider->minValue + (slider->maxValue - slider->minValue) * share};
}

}  // namespace engine
