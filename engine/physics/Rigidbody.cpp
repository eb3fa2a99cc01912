/*
 * Forwards velocity, impulse and sleep calls from the component to the body that the physics
 * system keeps for its game object. No body id is stored here, so each call looks the body up
 * again and checks that it is valid. Without a valid body, velocities live in the component's own
 * fields, Position falls back to the transform, and Sleep and WakeUp do nothing. Setters such as
 * SetMass store the value and then tell the system.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

namespace {
PhysicsSystem& System() { return Engine::Current().GetSystem<PhysicsSystem>(); }
}  // namespace

namespace {
PhysicsWorld& W() { return System().World(); }
BodyId BodyFor(const Rigidbody& rb) { return System().BodyOf(rb.GetGameObject()); }
}  // namespace

// Velocity is read and set every fixed step by a walking player: the system is looked up once.
Vector3 Rigidbody::Velocity() const {
    PhysicsSystem& system = System();
    const BodyId b = system.BodyOf(GetGameObject());
    return system.World().IsValid(b) ? system.World().GetLinearVelocity(b) : velocity_;
}
void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored even when a body exists; the body's later motion is not copied back here, so Velocity
    // prefers the body's own value.
    velocity_ = v;
    PhysicsSystem& system = System();
    const BodyId b = system.BodyOf(GetGameObject());
    if (system.World().IsValid(b)) system.World().SetLinearVelocity(b, v);
}
Vector3 Rigidbody::AngularVelocity() const {
    BodyId b = BodyFor(*this);
    return W().IsValid(b) ? W().GetAngularVelocity(b) : angularVelocity_;
}
void Rigidbody::SetAngularVelocity(const Vector3& v) {
    angularVelocity_ = v;
    BodyId b = BodyFor(*this);
    if (W().IsValid(b)) W().SetAngularVelocity(b, v);
}
void Rigidbody::SetUseGravity(bool on) {
    // The field must be written before the call, because RigidbodyChanged is handed the component
    // itself rather than the new value.
    useGravity = on;
    System().RigidbodyChanged(*this);
}
void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    System().RigidbodyChanged(*this);
}
void Rigidbody::SetDrag(float d) {
    drag = d;
    System().RigidbodyChanged(*this);
}
void Rigidbody::SetMass(float m) {
    mass = m;
    System().RigidbodyChanged(*this);
}
void Rigidbody::SetConstraints(int flags) {
    constraints = flags;
    System().RigidbodyChanged(*this);
}
void Rigidbody::AddImpulse(const Vector3& impulse) {
    PhysicsSystem& system = System();
    // Sync before the lookup, so that the impulse goes to the body the object has afterwards.
    system.SyncObject(GetGameObject());
    const BodyId b = system.BodyOf(GetGameObject());
    // With no body the impulse is kept as velocity: 10 N·s on 2 kg adds 5 m/s. A kinematic
    // component ignores it, and the mass test prevents a division by zero.
    if (system.World().IsValid(b)) system.World().AddImpulse(b, impulse);
    else if (!isKinematic && mass > 0) velocity_ += impulse / mass;
}
void Rigidbody::Sleep() {
    BodyId b = BodyFor(*this);
    if (W().IsValid(b)) W().Sleep(b);
}
void Rigidbody::WakeUp() {
    BodyId b = BodyFor(*this);
    if (W().IsValid(b)) W().WakeUp(b);
}
bool Rigidbody::IsSleeping() const {
    BodyId b = BodyFor(*this);
    return W().IsValid(b) && W().IsSleeping(b);
}
Vector3 Rigidbody::Position() const {
    BodyId b = BodyFor(*this);
    return W().IsValid(b) ? W().GetPosition(b) : GetTransform().Position();
}
// Adding or removing a body turns the object's colliders from static to simulated and back.
void Rigidbody::OnEnable() { System().ObjectChanged(GetGameObject()); }
void Rigidbody::OnDestroy() {
    // System() needs a current engine, so an object destroyed when there is none skips the notice.
    if (Engine::HasCurrent()) System().ObjectChanged(GetGameObject());
}

}  // namespace engine
