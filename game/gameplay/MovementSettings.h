#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Math.h"

// Walking speeds and jump of the first-person controller (metres per second, N·s).
class MovementSettings {
public:
    using IsDesignerRecord = void;

    float ForwardSpeed = 8;
    float BackwardSpeed = 4;
    float StrafeSpeed = 4;
    float RunMultiplier = 2;
    // Key held to run: the left shift key.
    int RunKey = 304;
    float JumpForce = 30;
    // Speed factor over the ground's slope in degrees: full force up to flat ground, none at 90.
    engine::AnimationCurve SlopeCurveModifier{{-90.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}};
    float CurrentTargetSpeed = 8;
    bool m_Running = false;

    // Chooses the target speed for the stick input (x strafe, y forward). Zero input keeps it.
    void UpdateDesiredTargetSpeed(const engine::Vector2& input);
    bool Running() const { return m_Running; }
};
