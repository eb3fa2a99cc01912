#pragma once

#include <cstdint>

namespace engine {

// Handle to a body of a PhysicsWorld. A generation of 0 means "no body". When a body is destroyed
// its slot's generation moves on, so an old handle stops being valid (PhysicsWorld::IsValid) instead
// of reaching whatever body later reuses the slot.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

}  // namespace engine
