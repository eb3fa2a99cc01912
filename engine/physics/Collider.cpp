/*
 * Turns collider components into shape descriptions for the physics layer and reports their
 * changes to PhysicsSystem. Enabling, disabling, destroying or altering a collider becomes a
 * notification; nothing here touches a body directly. The Describe overrides bake the object's
 * scale into the shape and leave the other ColliderDesc fields at their defaults. Static
 * initialisation at the end registers the collider types, and Rigidbody with them, by name.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// Looked up on each call instead of cached, so it needs a current engine; OnDisable and OnDestroy
// check for one first.
PhysicsSystem& System() { return Engine::Current().GetSystem<PhysicsSystem>(); }

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

// Assigning isTrigger directly notifies nobody; this setter does. While id_ is 0 only the field
// changes.
void Collider::SetTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (id_ != 0) System().ColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponent<Rigidbody>(); }

// Shape fields such as BoxCollider::size are plain members, so code that edits them has to call
// this for the physics system to hear of it.
void Collider::MarkShapeChanged() {
    if (id_ != 0) System().ColliderChanged(*this);
}

void Collider::OnEnable() { System().ColliderEnabled(*this, true); }
void Collider::OnDisable() {
    if (!Engine::HasCurrent()) return;
    // A collider going away leaves its body at the next sync, without a rebuild now.
    if (IsBeingDestroyed()) System().ColliderGoing(*this);
    else System().ColliderEnabled(*this, false);
}
void Collider::OnDestroy() {
    if (Engine::HasCurrent() && id_ != 0) System().ColliderDestroyed(*this);
}

// The centre takes the signed scale, so mirroring moves the box to the other side, while the size
// uses absolute values. Centre (1,0,0) and size (1,2,1) at scale (-2,1,1) give centre (-2,0,0) and
// size (2,2,1).
ColliderDesc BoxCollider::Describe(const Vector3& scale) const {
    ColliderDesc d;
    Vector3 s = Abs(scale);
    Vector3 sz = Abs(size * s);
    // Degenerate boxes are kept tiny rather than refused, like a flat trigger plane.
    sz = glm::max(sz, Vector3(1e-3f));
    d.shape = BoxShape{center * scale, sz};
    return d;
}

ColliderDesc SphereCollider::Describe(const Vector3& scale) const {
    ColliderDesc d;
    Vector3 s = Abs(scale);
    // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1,3,2) becomes
    // 1.5.
    float r = std::max(1e-3f, radius * std::max({s.x, s.y, s.z}));
    d.shape = SphereShape{center * scale, r};
    return d;
}

ColliderDesc CapsuleCollider::Describe(const Vector3& scale) const {
    ColliderDesc d;
    Vector3 s = Abs(scale);
    float r = std::max(1e-3f, radius * std::max(s.x, s.z));
    // The height includes the caps, so it cannot be less than twice the radius. Radius 0.5 and
    // height 2 at scale (3,1,1) give r = 1.5 and h = 3, which is a sphere.
    float h = std::max(2 * r, height * s.y);
    d.shape = CapsuleShape{center * scale, r, h, ShapeAxis::Y};
    return d;
}

// Produces a box of meshSize around the object's origin, expressed as a triangle mesh.
ColliderDesc MeshCollider::Describe(const Vector3& scale) const {
    ColliderDesc d;
    Vector3 half = Abs(meshSize * scale) * 0.5f;
    // Half of the 1e-3 minimum BoxCollider uses, since these are half extents. It keeps a flat
    // mesh from collapsing into coincident faces.
    half = glm::max(half, Vector3(5e-4f));
    MeshShape m;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z: vertex 5 (binary 101) is (+x, -y, +z).
    // The face table relies on this numbering.
    for (int i = 0; i < 8; i++)
        m.vertices.push_back({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    // Twelve triangles of the cube's six faces.
    const uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    // Each face lists its corners in order round the edge, so splitting along the first-to-third
    // diagonal gives two triangles: {0,1,3,2} becomes 0,1,3 and 0,3,2. All six faces wind the same
    // way relative to the box; reordering one would flip it against the rest.
    for (auto& f : faces) {
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    }
    d.shape = std::move(m);
    return d;
}

namespace {
// The bool exists only so that its initialiser runs at program start-up. Collider is registered
// ahead of the types that name it as their base.
const bool registered = [] {
    RegisterComponent<Collider>("Collider").Field("isTrigger", &Collider::isTrigger).Operation("SetTrigger", &Collider::SetTrigger);
    RegisterComponent<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    RegisterComponent<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    RegisterComponent<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    RegisterComponent<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Field("mesh", &MeshCollider::mesh)
        .Field("meshSize", &MeshCollider::meshSize)
        .Field("convex", &MeshCollider::convex);
    // The cast on SetConstraints picks the overload taking an int, because the name alone would be
    // ambiguous.
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Operation("SetUseGravity", &Rigidbody::SetUseGravity)
        .Operation("SetKinematic", &Rigidbody::SetKinematic)
        .Operation("SetDrag", &Rigidbody::SetDrag)
        .Operation("SetMass", &Rigidbody::SetMass)
        .Operation("SetConstraints", static_cast<void (Rigidbody::*)(int)>(&Rigidbody::SetConstraints))
        .Operation("Sleep", &Rigidbody::Sleep)
        .Operation("WakeUp", &Rigidbody::WakeUp);
    return true;
}();
}  // namespace

}  // namespace engine
