// A rung bell is seen to swing, dies away and hangs as it did.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/Swing.h"

using namespace engine;

TEST(Swing, RingingSwingsTheBellToAndFroUntilItHangsStillAsBefore) {
    Engine engine;
    GameObject* bell = GameObject::Create("Bell");
    // A rest pose other than identity shows that the swing is added to the bell's own rotation and
    // does not replace it.
    const Quaternion rest = math::Euler(0, 30, 0);
    bell->GetTransform().SetLocalRotation(rest);
    Swing* swing = bell->AddComponent<Swing>();
    engine.Step(2, 0.02f);
    EXPECT_EQ(bell->GetTransform().LocalRotation(), rest) << "still until rung";

    swing->Ring();
    float widest = 0;
    bool bothWays = false;
    float firstSide = 0;
    for (int i = 0; i < 60; i++) {
        engine.Step(1, 0.02f);
        // Taking the rest pose out leaves the swing alone. Its angle carries no sign, so the z
        // part of the same rotation tells the side.
        const float tilt = glm::degrees(glm::angle(glm::inverse(rest) * bell->GetTransform().LocalRotation()));
        widest = std::max(widest, tilt);
        const float side = (glm::inverse(rest) * bell->GetTransform().LocalRotation()).z;
        // The first clear tilt fixes the reference side; a later negative product means the bell
        // has crossed over.
        if (firstSide == 0 && std::fabs(side) > 1e-3f) firstSide = side;
        if (firstSide * side < 0) bothWays = true;
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_TRUE(bothWays) << "to and fro";
    engine.Step(150, 0.02f);
    EXPECT_FALSE(swing->Swinging());
    const Quaternion now = bell->GetTransform().LocalRotation();
    EXPECT_NEAR(glm::angle(glm::inverse(rest) * now), 0.0f, 1e-3f);
}
