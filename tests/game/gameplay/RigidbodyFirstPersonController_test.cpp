/*
 * Drives the first-person walker through simulated frames and reads back its target speed,
 * rotation, grounding and jump state. The tests that move the walker boot a level, turn on the
 * static player control flag and let the body settle before they touch any input. After that they
 * alternate between setting input and stepping, because input takes effect only while frames run.
 * An axis keeps its value until it is set again, so each phase has to zero what the one before it
 * used.
 */
#include "game/gameplay/RigidbodyFirstPersonController.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "game/gameplay/PlayerPosition.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/LevelFixture.h"

using namespace engine;

namespace {

struct FirstPersonTest : testsupport::LevelFixture {
    InputSystem& input() { return engine.GetSystem<InputSystem>(); }
    void BootWalking() {
        BootLevel();
        // Here 1 lets the player act and 0 freezes him, as the jump test shows. The flag is static
        // and outlives the walker, so every boot sets it again instead of relying on what an
        // earlier test left.
        RigidbodyFirstPersonController::PlayerContOff = 1;
        Step(20);  // settle on the floor
    }
};

TEST_F(FirstPersonTest, TargetSpeedFollowsTheStickAndTheRunKey) {
    // Forward gives 8, backward and sideways 4, and running doubles the result. Forward wins over
    // sideways, so (1, 1) gives 8, while (1, -1) gives 4. The size of the deflection does not
    // scale the speed: half a stick sideways with the run key is still 4 × 2 = 8.
    struct Case {
        float h, v;
        bool run;
        float speed;
    } cases[] = {{0, 1, false, 8},  {0, -1, false, 4}, {1, 0, false, 4},  {-1, 0, false, 4},
                 {0, 1, true, 16},  {1, 1, false, 8},  {1, -1, false, 4}, {0.5f, 0, true, 8}};
    BootWalking();
    for (const Case& c : cases) {
        if (c.run) input().Queue({0, InputEventKind::KeyPress, "", KeyCode::LeftShift, 0});
        input().SetAxis("Horizontal", c.h);
        input().SetAxis("Vertical", c.v);
        Step(2);
        EXPECT_EQ(walker->movementSettings.CurrentTargetSpeed, c.speed) << c.h << "," << c.v << " run " << c.run;
        EXPECT_EQ(walker->Running(), c.run);
        if (c.run) input().Queue({0, InputEventKind::KeyRelease, "", KeyCode::LeftShift, 0});
        // The release is only queued, so it needs a frame of its own. Without it the next case
        // would start with the key still held.
        Step();
    }
    // No input keeps the last target speed.
    input().SetAxis("Horizontal", 0);
    input().SetAxis("Vertical", 0);
    Step(2);
    // The last case ran at 8, but the step after its key release saw 0.5 sideways without running
    // and set 4. That is the value the idle frames keep.
    EXPECT_EQ(walker->movementSettings.CurrentTargetSpeed, 4);
}

TEST_F(FirstPersonTest, WalksAlongTheCameraOnTheFloorThenStopsAndSleeps) {
    BootWalking();
    EXPECT_TRUE(walker->Grounded());
    const Vector3 start = player->GetTransform().Position();
    input().SetAxis("Vertical", 1);
    Step(50);
    const Vector3 walked = player->GetTransform().Position() - start;
    EXPECT_GT(walked.z, 1.0f);
    EXPECT_NEAR(walked.x, 0.0f, 0.01f);
    // The target speed is 8; the extra 0.5 leaves room for the physics to overshoot a little.
    EXPECT_LE(glm::length(walker->Velocity()), 8.5f);
    EXPECT_NEAR(player->GetTransform().Position().y, start.y, 0.05f) << "it stays on the floor";

    input().SetAxis("Vertical", 0);
    Step(30);
    EXPECT_TRUE(walker->Grounded());
    EXPECT_TRUE(body->IsSleeping()) << walker->Velocity().x << " " << walker->Velocity().y << " " << walker->Velocity().z;
    EXPECT_LT(glm::length(walker->Velocity()), 1.0f);
}

TEST_F(FirstPersonTest, LookTurnsBodyAndCameraClampsPitchAndStopsWhilePaused) {
    BootWalking();
    input().SetAxis("Mouse X", 10);  // 20 degrees per frame
    Step();
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 20.0f, 0.01f);
    input().SetAxis("Mouse X", 0);

    input().SetAxis("Mouse Y", 30);
    Step(20);
    EXPECT_NEAR(camera->Forward().y, 1.0f, 1e-4f) << "looking straight up, never past it";
    input().SetAxis("Mouse Y", -30);
    Step(40);
    EXPECT_NEAR(camera->Forward().y, -1.0f, 1e-4f);
    // Looking straight down, the camera's up vector lies flat and must point where the body faces.
    // A dot product near 1 shows that the pitch did not tip over backwards, which Forward().y
    // alone cannot tell.
    EXPECT_GT(camera->Up().z * player->GetTransform().Forward().z + camera->Up().x * player->GetTransform().Forward().x,
              0.99f);

    input().SetAxis("Mouse Y", 0);
    controller->ChangeScreens(2);  // the game freezes from the next frame
    // This step lets the freeze begin, so the yaw recorded below already belongs to the paused
    // state.
    Step();
    input().SetAxis("Mouse X", 10);
    const float yaw = player->GetTransform().EulerAngles().y;
    Step(5);
    EXPECT_EQ(player->GetTransform().EulerAngles().y, yaw);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None) << "the pause screen takes clicks: the cursor is free";
}

// Walking without looking keeps the body's and the camera's rotations to the bit: the body turns by
// nothing but the look (its turns are frozen), and a pitch already clamped is not clamped anew.
TEST_F(FirstPersonTest, WalkingWithoutLookingLeavesTheRotationsExactlyAsTheyWere) {
    BootWalking();
    input().SetAxis("Vertical", 1);
    // Look steps (yaw, pitch) taken before each walk.
    const Vector2 looks[] = {{3, 7}, {1.2345f, -2.718f}, {-17.3f, 0.577f}, {0.1f, 41.1f}};
    for (const Vector2& look : looks) {
        input().SetAxis("Mouse X", look.x);
        input().SetAxis("Mouse Y", look.y);
        Step(3);
        input().SetAxis("Mouse X", 0);
        input().SetAxis("Mouse Y", 0);
        // One frame with the mouse at rest, so that the rotations recorded next hold no unfinished
        // look.
        Step();
        const Quaternion body = player->GetTransform().Rotation();
        const Quaternion pitch = camera->LocalRotation();
        const Vector3 start = player->GetTransform().Position();
        for (int frame = 0; frame < 30; frame++) {
            Step();
            // Exact comparison on purpose: a tolerance would hide a tiny drift that adds up over
            // many frames.
            ASSERT_EQ(player->GetTransform().Rotation(), body) << look.x << " frame " << frame;
            ASSERT_EQ(camera->LocalRotation(), pitch) << look.y << " frame " << frame;
        }
        // Guards against an empty pass, as a player who stood still would keep his rotations too.
        EXPECT_GT(glm::distance(player->GetTransform().Position(), start), 0.5f) << "the player walked";
    }
}

TEST_F(FirstPersonTest, JumpsLandsAndAJumpPressedBeforeAFreezeWaitsForTheFlag) {
    BootWalking();
    input().PressButton("Jump");
    Step();
    EXPECT_TRUE(walker->m_Jump) << "asked for in the frame, applied at the next physics step";
    Step();
    EXPECT_TRUE(walker->Jumping());
    EXPECT_GT(walker->Velocity().y, 2.0f);
    input().ReleaseButton("Jump");
    Step(60);
    EXPECT_TRUE(walker->Grounded());
    EXPECT_FALSE(walker->Jumping());

    input().PressButton("Jump");
    Step();
    ASSERT_TRUE(walker->m_Jump);
    // Freezes the player while the jump is still pending. The flag must survive all the frozen
    // frames, although the walk and look input set below must do nothing.
    RigidbodyFirstPersonController::PlayerContOff = 0;
    input().SetAxis("Vertical", 1);
    input().SetAxis("Mouse X", 10);
    const Vector3 frozenAt = player->GetTransform().Position();
    const Quaternion facing = player->GetTransform().Rotation();
    Step(20);
    EXPECT_TRUE(walker->m_Jump);
    EXPECT_NEAR(glm::distance(player->GetTransform().Position(), frozenAt), 0.0f, 0.05f) << "no walking";
    EXPECT_EQ(player->GetTransform().Rotation(), facing);

    // Both axes go back to zero before control returns, so only the waiting jump acts afterwards.
    input().SetAxis("Vertical", 0);
    input().SetAxis("Mouse X", 0);
    RigidbodyFirstPersonController::PlayerContOff = 1;
    Step(2);
    EXPECT_FALSE(walker->m_Jump);
    EXPECT_TRUE(walker->Jumping());
    EXPECT_GT(walker->Velocity().y, 1.0f);
}

TEST_F(FirstPersonTest, DefaultSlopeCurveFadesWalkingForceOnSteepGround) {
    const MovementSettings settings;
    // The factor stays 1 on flat and downhill ground and falls to 0 at 90 degrees, with 45 halfway
    // at 0.5. Past 90 it holds at 0, so it never turns negative and pushes the walker backwards.
    struct Case {
        float angle, factor;
    } cases[] = {{0, 1}, {-45, 1}, {45, 0.5f}, {90, 0}, {120, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(settings.SlopeCurveModifier.Evaluate(c.angle), c.factor) << c.angle;
}

}  // namespace
