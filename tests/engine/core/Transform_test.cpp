#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Setting position and rotation together leaves exactly what the two setters one after the other
// leave, under parents that move, turn and grow, and counts as a change of the object and its
// children.
TEST(Transform, PositionAndRotationTogetherMatchTheTwoSettersUnderAnyParent) {
    Engine engine;
    const struct {
        const char* what;
        bool parented;
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
    } cases[] = {
        {"no parent", false, {}, math::Identity(), {1, 1, 1}},
        {"moved parent", true, {3, -1, 2}, math::Identity(), {1, 1, 1}},
        {"turned parent", true, {0, 0, 0}, math::Euler(10, 70, -30), {1, 1, 1}},
        {"grown parent", true, {1, 2, 3}, math::Euler(0, 45, 0), {2, 0.5f, 3}},
    };
    const Vector3 position{0.3f, 1.7f, -4.1f};
    const Quaternion rotation = math::Euler(-20, 133, 5);
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("parent");
        parent->GetTransform().SetPosition(c.parentPosition);
        parent->GetTransform().SetRotation(c.parentRotation);
        parent->GetTransform().SetLocalScale(c.parentScale);
        GameObject* both = GameObject::Create("both");
        GameObject* apart = GameObject::Create("apart");
        GameObject* child = GameObject::Create("child");
        child->GetTransform().SetParent(&both->GetTransform());
        if (c.parented) {
            both->GetTransform().SetParent(&parent->GetTransform());
            apart->GetTransform().SetParent(&parent->GetTransform());
        }
        apart->GetTransform().SetPosition(position);
        apart->GetTransform().SetRotation(rotation);
        const uint64_t before = Transform::ChangeClock();
        both->GetTransform().SetPositionAndRotation(position, rotation);

        EXPECT_EQ(both->GetTransform().LocalPosition(), apart->GetTransform().LocalPosition()) << c.what;
        EXPECT_EQ(both->GetTransform().LocalRotation(), apart->GetTransform().LocalRotation()) << c.what;
        EXPECT_GT(both->GetTransform().LastChange(), before) << c.what;
        EXPECT_GT(child->GetTransform().LastChange(), before) << c.what;
    }
}

}  // namespace
