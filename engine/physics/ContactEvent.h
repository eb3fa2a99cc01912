#pragma once

#include <cstdint>

#include "engine/physics/BodyId.h"

namespace engine {

enum class ContactKind {
    TriggerEnter,    // a trigger collider began to overlap another collider
    CollisionEnter,  // two solid colliders began to touch
};

// One contact that began during the last PhysicsWorld::Step. For TriggerEnter, A is a trigger
// collider (when both are triggers, either). For CollisionEnter the order carries no meaning.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionEnter;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
    BodyId bodyA;
    BodyId bodyB;
    uint32_t colliderA = 0;  // index into that body's BodyDesc::colliders
    uint32_t colliderB = 0;
};

}  // namespace engine
