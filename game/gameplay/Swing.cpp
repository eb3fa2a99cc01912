/*
 * Turns an object about its rest rotation in a sine that fades out. Start captures the rest pose,
 * Ring loads the countdown and Update derives each pose afresh from both, so rounding never
 * accumulates.
 */
#include "game/gameplay/Swing.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<Swing>("Swing")
        .Field("amplitude", &Swing::amplitude)
        .Field("period", &Swing::period)
        .Field("seconds", &Swing::seconds)
        .Operation("Ring", &Swing::Ring);
    return true;
}();
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void Swing::Start() { rest_ = GetTransform().LocalRotation(); }

void Swing::Ring() { left_ = seconds; }

void Swing::Update() {
    if (left_ <= 0) return;
    // Stopping at exactly 0 makes the last angle 0, which leaves the object at rest_.
    left_ = std::max(0.0f, left_ - engine::Time::DeltaTime());
    const float elapsed = seconds - left_;
    const float fade = seconds > 0 ? left_ / seconds : 0;
    // With the defaults, 0.2 s after ringing the sine peaks and fade is 2.3 / 2.5 = 0.92: 23
    // degrees.
    const float angle = period > 0 ? amplitude * fade * std::sin(kTwoPi * elapsed / period) : 0;
    GetTransform().SetLocalRotation(rest_ * engine::math::Euler(0, 0, angle));
}
