#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;
struct ColliderDesc;

// Base of the collider components. A collider belongs to the body of the Rigidbody on its object,
// or, without one, to a static body that follows the object's transform. Enabling and disabling
// the component (or its object) switches the collider; disabling ends its overlaps.
class Collider : public Component {
public:
    bool isTrigger = false;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    // The Rigidbody on this object, or nullptr for a static collider.
    Rigidbody* AttachedRigidbody() const;

    // The collider's geometry, in the body's frame (object scale applied).
    virtual ColliderDesc Describe(const Vector3& scale) const = 0;
    // Called by setters of derived colliders after a size change.
    void MarkShapeChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    uint64_t id_ = 0;  // key of this collider in the physics system
};

}  // namespace engine
