#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Freeze flags, as designers combine them.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

// Makes the object's colliders one simulated body. Dynamic bodies move their object's transform
// after each physics step; moving the transform by code moves the body. Values are kept on the
// component and pushed to the body whenever it exists. Units: kg, metres, seconds.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    // Fraction of velocity lost per second (0..1).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = 0;  // RigidbodyConstraints flags

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& v);
    void SetUseGravity(bool on);
    void SetKinematic(bool kinematic);
    void SetDrag(float d);
    void SetMass(float m);
    void SetConstraints(int flags);
    void SetConstraints(RigidbodyConstraints flags) { SetConstraints(static_cast<int>(flags)); }
    // Impulse at the centre of mass (N·s): an instant change of velocity by impulse / mass.
    void AddImpulse(const Vector3& impulse);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    Vector3 Position() const;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    Vector3 velocity_{0, 0, 0};  // while no body exists
    Vector3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
