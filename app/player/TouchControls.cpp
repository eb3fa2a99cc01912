/*
 * Turns a pointer's presses and drags into two stick values and a latched jump, and draws the
 * controls. Layout sets the circles that Press tests and Append draws; Press picks the active
 * stick, and Move updates the value_ both sticks share. With a single active_, at most one stick
 * is off centre at a time.
 */
#include "app/player/TouchControls.h"

#include <algorithm>

#include <glm/glm.hpp>

namespace player {

void TouchControls::Layout(float width, float height) {
    // On an 800 by 500 screen radius_ is 60, jumpRadius_ 30 and margin 84, which puts the look
    // stick at (716, 84) and the jump button at (584, 67.2).
    radius_ = std::min(width, height) * 0.12f;
    jumpRadius_ = radius_ * 0.5f;
    const float margin = radius_ * 1.4f;
    moveCentre_ = {margin, margin};
    lookCentre_ = {width - margin, margin};
    // Beside the look stick, low: the level's buttons stand at the right half-way up, clear of it.
    jumpCentre_ = {width - margin - radius_ * 2.2f, margin * 0.8f};
}

bool TouchControls::Press(const engine::Vector2& p) {
    if (glm::distance(p, jumpCentre_) <= jumpRadius_) {
        // Leaves active_ alone, so a drag that began here with no stick held moves nothing.
        jump_ = true;
        return true;
    }
    if (glm::distance(p, moveCentre_) <= radius_) active_ = Part::Move;
    else if (glm::distance(p, lookCentre_) <= radius_) active_ = Part::Look;
    else return false;
    Move(p);
    return true;
}

void TouchControls::Move(const engine::Vector2& p) {
    if (active_ == Part::None) return;
    const engine::Vector2 centre = active_ == Part::Move ? moveCentre_ : lookCentre_;
    engine::Vector2 v = (p - centre) / radius_;
    // Keeps the value within the unit disc: 90 pixels right of centre at radius 60 gives 1.5, cut
    // to 1.
    if (glm::length(v) > 1) v = glm::normalize(v);
    value_ = v;
}

// jump_ is kept, so a tap released before TakeJump runs still counts.
void TouchControls::Release() {
    active_ = Part::None;
    value_ = {0, 0};
}

bool TouchControls::TakeJump() {
    const bool jump = jump_;
    jump_ = false;
    return jump;
}

void TouchControls::Append(engine::UiDrawList& list) const {
    auto disc = [&](engine::Vector2 c, float r, engine::Color color) {
        engine::UiElement e;
        e.rect = {c.x - r, c.y - r, 2 * r, 2 * r};
        e.color = color;
        e.cornerRadius = r;
        e.raycastTarget = false;
        list.elements.push_back(e);
    };
    const engine::Color base{1, 1, 1, 0.18f}, knob{1, 1, 1, 0.5f};
    disc(moveCentre_, radius_, base);
    disc(moveCentre_ + MoveStick() * radius_, radius_ * 0.4f, knob);
    disc(lookCentre_, radius_, base);
    disc(lookCentre_ + LookStick() * radius_, radius_ * 0.4f, knob);
    disc(jumpCentre_, jumpRadius_, {1, 0.85f, 0.3f, 0.5f});
    engine::UiElement label;
    label.kind = engine::UiElement::Kind::Text;
    label.rect = {jumpCentre_.x - jumpRadius_, jumpCentre_.y - jumpRadius_, 2 * jumpRadius_, 2 * jumpRadius_};
    label.text = "Jump";
    label.fontSize = jumpRadius_ * 0.6f;
    label.raycastTarget = false;
    list.elements.push_back(label);
}

}  // namespace player
