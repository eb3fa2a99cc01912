#pragma once

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "game/gameplay/AdvancedSettings.h"
#include "game/gameplay/MouseLook.h"
#include "game/gameplay/MovementSettings.h"

namespace engine {
class Camera;
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

// Walks the player's rigid body (with its capsule collider) from the touch controls' sticks and
// buttons: turns the body and the camera from the look axes, pushes the body along the camera's
// horizontal directions projected on the ground, jumps, keeps to the ground on slopes and steps,
// and lets the body sleep when it stands still. Nothing happens while PlayerContOff is not 1.
// A body that ever falls below the level's floors (kFallLimit) is put back where it last stood on
// level ground, at rest.
class RigidbodyFirstPersonController : public engine::Component {
public:
    // 1: the player can look, jump and move; any other value freezes all three. Process-wide;
    // 0 when the application starts, so nobody moves until a king has started in the scene.
    inline static engine::RunStatic<int> PlayerContOff{0};

    engine::Ref<engine::Camera> cam;
    MovementSettings movementSettings;
    MouseLook mouseLook;
    AdvancedSettings advancedSettings;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    engine::Ref<engine::CapsuleCollider> m_Capsule;
    // Not used.
    float m_YRotation = 0;
    engine::Vector3 m_GroundContactNormal{0, 1, 0};
    // A jump has been asked for and not yet applied.
    bool m_Jump = false;
    bool m_PreviouslyGrounded = false;
    bool m_Jumping = false;
    bool m_IsGrounded = false;

    // Below this height the body has fallen off the level.
    static constexpr float kFallLimit = -5;

    engine::Vector3 Velocity() const;
    bool Grounded() const { return m_IsGrounded; }
    bool Jumping() const { return m_Jumping; }
    bool Running() const { return movementSettings.Running(); }

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The ground-check sphere cast over maxDistance below the body's centre.
    bool CastDown(float maxDistance, engine::Vector3& normal) const;
    void GroundCheck();
    engine::Vector2 GetInput();
    void RotateView();
    void StickToGroundHelper();
    // Puts a body that fell below kFallLimit back on the last safe spot.
    void CatchFall();
    float SlopeMultiplier() const;
    // The drag that gives the ground damping at the current fixed step.
    float GroundDamping();
    // GetTransform().Yaw(), worked out again only when the rotation changed.
    float Yaw();

    float groundDampingStep_ = 0;  // the fixed step groundDamping_ was worked out for
    float groundDamping_ = 0;
    engine::Quaternion yawOf_{NAN, NAN, NAN, NAN};  // the rotation yaw_ was read from
    float yaw_ = 0;
    // Where the body last stood on level ground (its start until then).
    engine::Vector3 safeSpot_{0, 0, 0};
};
