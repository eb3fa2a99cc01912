#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

// Look settings and state of the first-person controller: yaw turns the character, pitch the
// camera. Angles in degrees.
class MouseLook {
public:
    using IsDesignerRecord = void;

    float XSensitivity = 2;
    float YSensitivity = 2;
    bool clampVerticalRotation = true;
    float MinimumX = -90;
    float MaximumX = 90;
    bool smooth = false;
    // Fraction per second the rotations move toward their targets while smoothing.
    float smoothTime = 5;
    bool lockCursor = true;
    engine::Quaternion m_CharacterTargetRot{1, 0, 0, 0};
    engine::Quaternion m_CameraTargetRot{1, 0, 0, 0};
    bool m_cursorIsLocked = true;

    // Takes the current local rotations as the targets.
    void Init(const engine::Transform& character, const engine::Transform& camera);
    // One look step from the "Mouse X" and "Mouse Y" axes.
    void LookRotation(engine::Transform& character, engine::Transform& camera);
    void UpdateCursorLock();

private:
    engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q) const;
    void InternalLockUpdate();

    // The camera target as the last clamp left it (none yet: no value equals it).
    engine::Quaternion clampedCameraRot_{NAN, NAN, NAN, NAN};
};
