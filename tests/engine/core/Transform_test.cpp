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

namespace {

// Each watcher's list holds the changes of the transforms it watches, each once, children's
// through their parents; a destroyed transform leaves an empty place, and a cleared list fills
// again with the next change.
TEST(Transform, ChangesAreListedOnceInTheirWatchersOwnList) {
    Engine engine;
    TransformChanges first, second;  // gone first: the transforms left watch nothing
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    GameObject* other = GameObject::Create("other");
    GameObject* unwatched = GameObject::Create("unwatched");
    child->GetTransform().Watch(first);
    other->GetTransform().Watch(second);
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetPosition({2, 0, 0});
    unwatched->GetTransform().SetPosition({1, 0, 0});
    EXPECT_EQ(first.List(), (std::vector<Transform*>{&child->GetTransform()}));
    EXPECT_TRUE(second.List().empty());
    other->GetTransform().SetPosition({0, 1, 0});
    EXPECT_EQ(second.List(), (std::vector<Transform*>{&other->GetTransform()}));

    GameObject::DestroyImmediate(parent);
    engine.Step(1);  // the graveyard is emptied
    EXPECT_EQ(first.List(), (std::vector<Transform*>{nullptr}));
    first.Clear();
    second.Clear();
    other->GetTransform().SetPosition({0, 2, 0});
    EXPECT_TRUE(first.List().empty());
    EXPECT_EQ(second.List(), (std::vector<Transform*>{&other->GetTransform()}));
}

}  // namespace
