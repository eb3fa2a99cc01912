/*
 * Turns look and move input into motion of a rigid body. Update turns the view and latches a jump
 * press in m_Jump; FixedUpdate uses it up in the next physics step the player is not frozen. That
 * step has a fixed order: undo a fall, test the ground, read the input, push, then damp, jump,
 * sleep or hold to the ground. The ground test must come before the rest, which reads m_IsGrounded
 * and m_GroundContactNormal. RotateView runs between steps and sees the ground state the last step
 * left.
 */
#include "game/gameplay/RigidbodyFirstPersonController.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {
// The constant's initialiser does the registering, so it happens during static initialisation
// without a caller. The fields ending in an underscore are left out: they are caches, or set by
// Start.
const bool registered = [] {
    RegisterRecord<AdvancedSettings>("AdvancedSettings")
        .Field("groundCheckDistance", &AdvancedSettings::groundCheckDistance)
        .Field("stickToGroundHelperDistance", &AdvancedSettings::stickToGroundHelperDistance)
        .Field("slowDownRate", &AdvancedSettings::slowDownRate)
        .Field("airControl", &AdvancedSettings::airControl)
        .Field("shellOffset", &AdvancedSettings::shellOffset);
    RegisterComponent<RigidbodyFirstPersonController>("RigidbodyFirstPersonController")
        .Field("cam", &RigidbodyFirstPersonController::cam)
        .Field("movementSettings", &RigidbodyFirstPersonController::movementSettings)
        .Field("mouseLook", &RigidbodyFirstPersonController::mouseLook)
        .Field("advancedSettings", &RigidbodyFirstPersonController::advancedSettings)
        .Field("m_RigidBody", &RigidbodyFirstPersonController::m_RigidBody)
        .Field("m_Capsule", &RigidbodyFirstPersonController::m_Capsule)
        .Field("m_YRotation", &RigidbodyFirstPersonController::m_YRotation)
        .Field("m_GroundContactNormal", &RigidbodyFirstPersonController::m_GroundContactNormal)
        .Field("m_Jump", &RigidbodyFirstPersonController::m_Jump)
        .Field("m_PreviouslyGrounded", &RigidbodyFirstPersonController::m_PreviouslyGrounded)
        .Field("m_Jumping", &RigidbodyFirstPersonController::m_Jumping)
        .Field("m_IsGrounded", &RigidbodyFirstPersonController::m_IsGrounded);
    return true;
}();

// The smallest positive single-precision value: "is this input or scale anything at all".
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Damping while grounded, as a rate per second: each physics step keeps (1 - rate × step) of the
// velocity.
constexpr float kGroundDampingRate = 5;

// The ground normal's height above which the ground is level (within about 18 degrees).
constexpr float kLevelGround = 0.95f;

// The engine's bodies lose a fraction of their velocity per second; this is the fraction that
// keeps (1 - rate × step) per step of the given fixed length.
float DampingFraction(float ratePerSecond, float step) {
    // Also keeps the division by step below from dividing by zero.
    if (ratePerSecond <= 0 || step <= 0) return 0;
    const float kept = 1.0f - ratePerSecond * step;
    // At rate 5 and a step of 0.02 s, kept is 0.9 and a second has 50 steps, so the fraction is 1
    // - 0.9^50, about 0.995. From a step of 0.2 s on, kept is no longer positive and the whole
    // velocity goes.
    return kept <= 0 ? 1.0f : 1.0f - std::pow(kept, 1.0f / step);
}

// Takes out of v its part along n. Dividing by n's squared length means n need not be a unit
// vector; a zero n gives v back. For v (1, 0, 0) and n (0.6, 0.8, 0) the result is (0.64, -0.48,
// 0).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    const float sqrMag = glm::dot(n, n);
    if (sqrMag < kTiny) return v;
    const float dot = glm::dot(v, n);
    return {v.x - n.x * dot / sqrMag, v.y - n.y * dot / sqrMag, v.z - n.z * dot / sqrMag};
}

// A vector too short to have a usable direction becomes zero instead of being divided by almost
// nothing.
Vector3 Normalized(const Vector3& v) {
    const float mag = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return mag > 1e-5f ? v / mag : Vector3{0, 0, 0};
}

void SetDamping(Rigidbody& body, float fraction) {
    if (body.drag != fraction) body.SetDrag(fraction);
}
}  // namespace

Vector3 RigidbodyFirstPersonController::Velocity() const { return m_RigidBody->Velocity(); }

float RigidbodyFirstPersonController::GroundDamping() {
    // Asked every fixed step: worked out again only when the step's length changes.
    const float step = Time::FixedDeltaTime();
    if (step != groundDampingStep_) {
        groundDampingStep_ = step;
        groundDamping_ = DampingFraction(kGroundDampingRate, step);
    }
    return groundDamping_;
}

float RigidbodyFirstPersonController::Yaw() {
    const Quaternion rotation = GetTransform().Rotation();
    // yawOf_ starts as NaN, which equals nothing, so the first call always works the yaw out.
    if (rotation != yawOf_) {
        yawOf_ = rotation;
        yaw_ = math::Yaw(rotation);
    }
    return yaw_;
}

void RigidbodyFirstPersonController::Start() {
    m_RigidBody = GetComponent<Rigidbody>();
    m_Capsule = GetComponent<CapsuleCollider>();
    mouseLook.Init(GetTransform(), cam->GetTransform());
    // A fall before any level ground was touched goes back to the start.
    safeSpot_ = GetTransform().Position();
}

void RigidbodyFirstPersonController::Update() {
    if (PlayerContOff != 1) return;
    RotateView();
    static const InputName jump{"Jump"};
    // Kept until a physics step takes it, since frames and physics steps do not line up and a
    // press is seen in one frame only.
    if (CrossPlatformInputManager::GetButtonDown(jump) && !m_Jump) m_Jump = true;
}

void RigidbodyFirstPersonController::RotateView() {
    if (std::fabs(Time::TimeScale()) < kTiny) return;
    const float oldYRotation = Yaw();
    mouseLook.LookRotation(GetTransform(), cam->GetTransform());
    if (m_IsGrounded || advancedSettings.airControl) {
        // The body keeps moving the way it faces. Without a turn the velocity stays as it is, and
        // is not written: writing it would wake a body put to sleep.
        const float yawChange = Yaw() - oldYRotation;
        if (yawChange != 0) {
            // If the yaw wraps round, the difference is off by a full turn, which rotates the
            // velocity just the same.
            const Quaternion turn = math::AngleAxis(yawChange, math::Up);
            m_RigidBody->SetVelocity(turn * m_RigidBody->Velocity());
        }
    }
}

void RigidbodyFirstPersonController::FixedUpdate() {
    // Before the freeze test, so a frozen player who falls is put back too.
    CatchFall();
    if (PlayerContOff != 1) return;
    GroundCheck();
    // Level ground (not a slope or an edge's side) is where a fall is undone to.
    if (m_IsGrounded && m_GroundContactNormal.y > kLevelGround) safeSpot_ = GetTransform().Position();
    // Also updates the target speed, so it has to come before CurrentTargetSpeed is read below.
    const Vector2 input = GetInput();
    Rigidbody& body = m_RigidBody.Checked();
    const bool anyInput = std::fabs(input.x) > kTiny || std::fabs(input.y) > kTiny;

    if (anyInput && (advancedSettings.airControl || m_IsGrounded)) {
        // The camera's forward and right, from one read of its rotation.
        const Quaternion camera = cam->GetTransform().Rotation();
        Vector3 desiredMove = (camera * math::Forward) * input.y + (camera * math::Right) * input.x;
        // Normalised after projecting, so neither the camera's pitch nor the size of the input
        // weakens the push.
        desiredMove = Normalized(ProjectOnPlane(desiredMove, m_GroundContactNormal));
        const float speed = movementSettings.CurrentTargetSpeed;
        desiredMove = desiredMove * speed;
        const Vector3 v = body.Velocity();
        // The push stops once the body reaches the target speed. Vertical speed counts as well, so
        // a fast fall blocks steering even with airControl.
        if (v.x * v.x + v.y * v.y + v.z * v.z < speed * speed) body.AddImpulse(desiredMove * SlopeMultiplier());
    }

    if (m_IsGrounded) {
        SetDamping(body, GroundDamping());
        if (m_Jump) {
            // The ground damping just set would eat into the jump. Clearing the vertical speed
            // next makes each jump start alike, whatever the body was doing on a slope.
            SetDamping(body, 0);
            const Vector3 v = body.Velocity();
            body.SetVelocity({v.x, 0, v.z});
            body.AddImpulse({0, movementSettings.JumpForce, 0});
            m_Jumping = true;
        }
        // m_Jumping keeps a body that has just been given its jump impulse from being put to
        // sleep.
        if (!m_Jumping && !anyInput && glm::length(body.Velocity()) < 1.0f) body.Sleep();
    } else {
        SetDamping(body, 0);
        // True only in the step where the ground was lost without a jump, as when walking over a
        // crest.
        if (m_PreviouslyGrounded && !m_Jumping) StickToGroundHelper();
    }
    // Cleared in the air too: a press made there is dropped, not saved for the landing.
    m_Jump = false;
}

void RigidbodyFirstPersonController::CatchFall() {
    const Vector3 at = GetTransform().Position();
    if (at.y >= kFallLimit) return;
    Rigidbody& body = m_RigidBody.Checked();
    GetTransform().SetPosition(safeSpot_);
    body.SetVelocity({0, 0, 0});
    body.SetAngularVelocity({0, 0, 0});
    // With m_IsGrounded cleared, the next GroundCheck does not take the move for walking off an
    // edge.
    m_IsGrounded = m_PreviouslyGrounded = m_Jumping = m_Jump = false;
    char where[96];
    std::snprintf(where, sizeof where, "The player fell off the level at (%.1f, %.1f): put back at (%.1f, %.1f)", at.x,
                  at.z, safeSpot_.x, safeSpot_.z);
    Log::Info(where);
}

// Writes normal only on a hit. The sphere is narrower than the capsule by the shellOffset share.
bool RigidbodyFirstPersonController::CastDown(float maxDistance, Vector3& normal) const {
    const CapsuleCollider& capsule = m_Capsule.Checked();
    const float radius = capsule.radius * (1.0f - advancedSettings.shellOffset);
    auto hit = Physics::SphereCast(GetTransform().Position(), radius, -math::Up, maxDistance, false,
                                   &GetGameObject());
    if (!hit) return false;
    normal = hit->normal;
    return true;
}

void RigidbodyFirstPersonController::GroundCheck() {
    m_PreviouslyGrounded = m_IsGrounded;
    const CapsuleCollider& capsule = m_Capsule.Checked();
    Vector3 normal{0, 1, 0};
    // Half the height less the radius is the distance from the capsule's middle to the centre of
    // its lower cap: 0.3 for height 1.6 and radius 0.5.
    m_IsGrounded = CastDown(capsule.height / 2.0f - capsule.radius + advancedSettings.groundCheckDistance, normal);
    m_GroundContactNormal = m_IsGrounded ? normal : Vector3{0, 1, 0};
    // Only a change from air to ground ends a jump, so a cast that still touches the ground just
    // after take-off does not.
    if (!m_PreviouslyGrounded && m_IsGrounded && m_Jumping) m_Jumping = false;
}

Vector2 RigidbodyFirstPersonController::GetInput() {
    static const InputName horizontal{"Horizontal"}, vertical{"Vertical"};
    const Vector2 input{CrossPlatformInputManager::GetAxis(horizontal), CrossPlatformInputManager::GetAxis(vertical)};
    movementSettings.UpdateDesiredTargetSpeed(input);
    return input;
}

void RigidbodyFirstPersonController::StickToGroundHelper() {
    const CapsuleCollider& capsule = m_Capsule.Checked();
    Vector3 normal;
    if (!CastDown(capsule.height / 2.0f - capsule.radius + advancedSettings.stickToGroundHelperDistance, normal)) return;
    // Near-vertical faces are not followed. On others the velocity loses its part along the
    // normal, so the body runs along the slope instead of flying off.
    if (std::fabs(math::AngleBetween(normal, math::Up)) < 85.0f) {
        Rigidbody& body = m_RigidBody.Checked();
        body.SetVelocity(ProjectOnPlane(body.Velocity(), normal));
    }
}

float RigidbodyFirstPersonController::SlopeMultiplier() const {
    // In the air the normal is straight up, so the curve is read at angle 0.
    const float angle = math::AngleBetween(m_GroundContactNormal, math::Up);
    return movementSettings.SlopeCurveModifier.Evaluate(angle);
}
