#include "game/gameplay/MouseLook.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Register.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

using namespace engine;

namespace {
const bool registered = [] {
    RegisterRecord<MouseLook>("MouseLook")
        .Field("XSensitivity", &MouseLook::XSensitivity)
        .Field("YSensitivity", &MouseLook::YSensitivity)
        .Field("clampVerticalRotation", &MouseLook::clampVerticalRotation)
        .Field("MinimumX", &MouseLook::MinimumX)
        .Field("MaximumX", &MouseLook::MaximumX)
        .Field("smooth", &MouseLook::smooth)
        .Field("smoothTime", &MouseLook::smoothTime)
        .Field("lockCursor", &MouseLook::lockCursor)
        .Field("m_CharacterTargetRot", &MouseLook::m_CharacterTargetRot)
        .Field("m_CameraTargetRot", &MouseLook::m_CameraTargetRot)
        .Field("m_cursorIsLocked", &MouseLook::m_cursorIsLocked);
    return true;
}();

constexpr float kDeg2Rad = 0.017453292519943295f;
constexpr float kRad2Deg = 57.29577951308232f;
// The look axes, looked up once rather than searched for by name every frame.
const InputName kMouseX{"Mouse X"};
const InputName kMouseY{"Mouse Y"};
}  // namespace

void MouseLook::Init(const Transform& character, const Transform& camera) {
    m_CharacterTargetRot = character.LocalRotation();
    m_CameraTargetRot = camera.LocalRotation();
}

void MouseLook::LookRotation(Transform& character, Transform& camera) {
    const float yRot = CrossPlatformInputManager::GetAxis(kMouseX) * XSensitivity;
    const float xRot = CrossPlatformInputManager::GetAxis(kMouseY) * YSensitivity;

    // A turn by no angle leaves a target as it is. Without a vertical step the camera's target
    // also stays as the last clamp left it: clamping it again would only round it anew.
    if (yRot != 0) m_CharacterTargetRot = m_CharacterTargetRot * math::Euler(0, yRot, 0);
    if (xRot != 0 || (clampVerticalRotation && m_CameraTargetRot != clampedCameraRot_)) {
        m_CameraTargetRot = m_CameraTargetRot * math::Euler(-xRot, 0, 0);
        if (clampVerticalRotation) m_CameraTargetRot = clampedCameraRot_ = ClampRotationAroundXAxis(m_CameraTargetRot);
    }

    if (smooth) {
        const float t = smoothTime * Time::DeltaTime();
        character.SetLocalRotation(math::Slerp(character.LocalRotation(), m_CharacterTargetRot, t));
        camera.SetLocalRotation(math::Slerp(camera.LocalRotation(), m_CameraTargetRot, t));
    } else {
        // A rotation already in place is not written again (that would count as a change).
        if (character.LocalRotation() != m_CharacterTargetRot) character.SetLocalRotation(m_CharacterTargetRot);
        if (camera.LocalRotation() != m_CameraTargetRot) camera.SetLocalRotation(m_CameraTargetRot);
    }
    UpdateCursorLock();
}

void MouseLook::UpdateCursorLock() {
    if (lockCursor) InternalLockUpdate();
}

void MouseLook::InternalLockUpdate() {
    // Escape is tested first, so it wins when both are released in one frame.
    if (Input::GetKeyUp(KeyCode::Escape)) m_cursorIsLocked = false;
    else if (Input::GetMouseButtonUp(0)) m_cursorIsLocked = true;

    Cursor::SetLockState(m_cursorIsLocked ? CursorLockMode::Locked : CursorLockMode::None);
    Cursor::SetVisible(!m_cursorIsLocked);
}

// Dividing by w leaves the tangent of half the pitch in x, which holds for a rotation about x
// alone. With a limit of 90, a pitch of 100 gives x = tan 50° = 1.19, is clamped to 90 and comes
// back as tan 45° = 1.
Quaternion MouseLook::ClampRotationAroundXAxis(Quaternion q) const {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angleX = 2.0f * kRad2Deg * std::atan(q.x);
    angleX = math::Clamp(angleX, MinimumX, MaximumX);
    q.x = std::tan(0.5f * kDeg2Rad * angleX);
    // The divided form is not of unit length; transforms need a unit rotation (same turn).
    return glm::normalize(q);
}
