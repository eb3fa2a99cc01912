#pragma once

#include "engine/render/UiDrawList.h"

namespace player {

// The phone's on-screen controls for a pointer: a move stick (lower left) feeding "Horizontal"
// and "Vertical", a look stick (lower right) feeding "Mouse X" and "Mouse Y", and a jump button
// beside it, to its left, pressing "Jump". Positions in screen pixels, y up. Main thread only.
class TouchControls {
public:
    // Lays the controls out for the screen; call when its size may have changed.
    void Layout(float width, float height);
    // Returns whether the press landed on a control (it then belongs to the controls until released).
    bool Press(const engine::Vector2& p);
    void Move(const engine::Vector2& p);
    void Release();

    engine::Vector2 MoveStick() const { return active_ == Part::Move ? value_ : engine::Vector2{0, 0}; }
    engine::Vector2 LookStick() const { return active_ == Part::Look ? value_ : engine::Vector2{0, 0}; }
    // A press of the jump button since the last call.
    bool TakeJump();

    void Append(engine::UiDrawList& list) const;

private:
    enum class Part { None, Move, Look };
    engine::Vector2 moveCentre_{0, 0}, lookCentre_{0, 0}, jumpCentre_{0, 0};
    float radius_ = 80;
    float jumpRadius_ = 40;
    Part active_ = Part::None;
    engine::Vector2 value_{0, 0};
    bool jump_ = false;
};

}  // namespace player
