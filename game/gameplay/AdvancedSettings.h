#pragma once

// Ground-check settings of the first-person controller (metres).
class AdvancedSettings {
public:
    using IsDesignerRecord = void;

    // Reach of the ground check below the capsule's lower cap.
    float groundCheckDistance = 0.01f;
    // Reach below the lower cap within which a player who just left the ground is pulled back.
    float stickToGroundHelperDistance = 0.5f;
    // Not used.
    float slowDownRate = 20;
    // Lets the stick steer and the look turn the velocity while airborne.
    bool airControl = false;
    // Fraction of the capsule's radius the ground-check sphere is shrunk by.
    float shellOffset = 0;
};
