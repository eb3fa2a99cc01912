// The level fixture as a designer writes it: tests/fixtures/Level 4.scene.json, loaded through the
// build list and played with the touch controls and its buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/SceneFiles.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/Spikes.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

// Degrees per radian, 180 / pi.
constexpr float kRadToDeg = 57.29578f;

// Plays the scene file through look axes, walk axis and button clicks. Objects are looked up by
// name or type at the moment of use, because a restart replaces them.
struct LevelSceneTest : ::testing::Test {
    TempDataFolder folder;
    LogCapture log;
    Engine engine;
    int levelIndex = -1;

    void SetUp() override {
        // The placeholders come before the file in the build list, so the level's index is taken
        // from AddToBuildList and kept for the check after the restart.
        for (const char* name : {"Splash", "Loading", "MainMenu", "Level 1", "Level 2", "Level 3"})
            SceneManager::AddScene(name, [] { GameObject::Create("Placeholder"); });
        levelIndex = SceneFiles::AddToBuildList(std::string(THRONE_SOURCE_DIR) + "/tests/fixtures/Level 4.scene.json");
        engine.Boot(levelIndex);
        engine.Step(1);
    }
    // Captured errors are printed when a test has failed, since the cause may be in the log.
    void TearDown() override {
        if (HasFailure())
            for (const LogLine& line : log.Lines())
                if (line.level == LogLevel::Error) std::cerr << "logged: " << line.text << "\n";
    }

    void Step(int frames = 1) { engine.Step(frames, 0.02f); }
    // Compares the last part of the path alone: "Canvas/PickBtn" looks for "PickBtn", and without
    // a slash npos + 1 wraps to 0 and keeps the whole string. With equal names the first object
    // found is returned. Hidden objects are found too, which Shown relies on, and a missing one
    // throws.
    static GameObject& At(const std::string& path) {
        for (GameObject* o : GameObject::AllObjects())
            if (o->Name() == path.substr(path.find_last_of('/') + 1)) return *o;
        throw std::runtime_error("no object " + path);
    }
    // Searches anew on each call, so it returns the new controller after a reload; a reference
    // kept from before must not be used.
    static PlayerPosition& Level() { return *GameObject::FindObjectOfType<PlayerPosition>(); }
    static GameObject& Player() { return Level().GetGameObject(); }
    static Transform& Camera() { return Player().GetTransform().GetChild(0); }
    static bool Shown(const std::string& name) { return At(name).ActiveSelf(); }
    // Runs no frame, so checks right after it see what the click itself did.
    static void Press(const std::string& button) { At(button).GetComponent<Button>()->Click(); }

    // Turns the look toward a point with the look axes, in one frame.
    void LookToward(const Vector3& point) {
        // Yaw 0 looks along +z, so d = (1, 0, 1) gives 45 degrees. Looking up is negative pitch: d
        // = (0, 1, 1) gives -45.
        const Vector3 d = point - Camera().Position();
        const float yaw = std::atan2(d.x, d.z) * kRadToDeg;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRadToDeg;
        float yawNow = Player().GetTransform().EulerAngles().y;
        float pitchNow = Camera().LocalEulerAngles().x;
        // Angles above 180 stand for looking up: 350 becomes -10, on the same scale as pitch.
        if (pitchNow > 180) pitchNow -= 360;
        // Brought into -180 to 180 below, so the turn goes the short way: from 170 to -170 is
        // -340, which becomes 20 and an axis value of 10.
        float turn = yaw - yawNow;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        CrossPlatformInputManager::SetAxis("Mouse X", turn / 2);  // the default sensitivity is 2
        CrossPlatformInputManager::SetAxis("Mouse Y", -(pitch - pitchNow) / 2);
        Step();
        // An axis keeps its value until it is set again, so without the reset the next frame would
        // turn further.
        CrossPlatformInputManager::SetAxis("Mouse X", 0);
        CrossPlatformInputManager::SetAxis("Mouse Y", 0);
    }
};

TEST_F(LevelSceneTest, LoadsWiredAndTheKingFreesThePlayer) {
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 4");
    PlayerPosition& level = Level();
    EXPECT_EQ(PlayerPosition::TotalPrize, 150);
    EXPECT_EQ(level.king.Get(), &At("King"));
    EXPECT_EQ(level.kng.Get(), At("King").GetComponent<King>());
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 1);
    EXPECT_EQ(level.LEVELCOMPLETE.GetPersistentEventCount(), 1);
    EXPECT_EQ(At("PickBtn").GetComponent<Button>()->onClick.GetPersistentEventCount(), 1);

    const Vector3 start = Player().GetTransform().Position();
    CrossPlatformInputManager::SetAxis("Vertical", 1);
    // Half a second of walking along +z, the direction the player faces at the start.
    Step(25);
    CrossPlatformInputManager::SetAxis("Vertical", 0);
    const Vector3 walked = Player().GetTransform().Position() - start;
    EXPECT_GT(walked.z, 1.0f);
    EXPECT_NEAR(walked.x, 0.0f, 0.01f);
    EXPECT_NEAR(walked.y, 0.0f, 0.05f) << "on the floor";
}

TEST_F(LevelSceneTest, PickUpButtonCarriesTheSkullAndTheDropButtonLetsItFall) {
    GameObject& skull = At("Skull");
    LookToward(skull.GetTransform().Position());
    // The look turned during the previous frame; this one runs with the camera already on the
    // skull.
    Step();
    EXPECT_EQ(Level().getHit.Get(), &skull);
    ASSERT_TRUE(Shown("PickBtn"));
    Press("PickBtn");
    EXPECT_EQ(Level().pickNDrop, 1);
    EXPECT_TRUE(Shown("DropBtn"));
    Step(10);
    EXPECT_EQ(skull.GetTransform().Position(), Camera().GetChild(1).Position()) << "held at the hold point";
    EXPECT_LT(skull.GetTransform().LocalScale().x, 1.0f);

    // Looking level lifts the hold point, so the skull has some height to fall from.
    LookToward(Camera().Position() + Vector3{0, 0, 5});  // carried up to eye height
    Press("DropBtn");
    EXPECT_EQ(Level().pickNDrop, 0);
    EXPECT_FALSE(Shown("DropBtn"));
    EXPECT_EQ(skull.GetTransform().LocalScale(), Vector3(1, 1, 1));
    const float heldAt = skull.GetTransform().Position().y;
    Step(50);
    EXPECT_NEAR(skull.GetTransform().Position().y, 0.25f, 0.02f) << "dropped from " << heldAt << ", it lies on the floor";
}

TEST_F(LevelSceneTest, SpikeButtonShowsForTheThroneAndPlacesTheSpikes) {
    EXPECT_FALSE(Shown("SpikeBtn"));
    // The spelling must match the name in the scene file, or At throws.
    LookToward(At("Thone2").GetTransform().Position());
    Step();
    ASSERT_TRUE(Shown("SpikeBtn"));
    Press("SpikeBtn");
    EXPECT_EQ(Spikes::spikeint, 1);
    EXPECT_TRUE(Shown("SeatSpikes"));
    EXPECT_FALSE(Shown("SpikesOnFloor"));
    EXPECT_TRUE(Shown("RescueDescription"));
    LookToward(Camera().Position() + Vector3{0, 0, 5});
    Step();
    EXPECT_TRUE(Shown("SpikeBtn")) << "the ray hits nothing: the button stays";
    LookToward(At("Skull").GetTransform().Position());
    Step();
    EXPECT_FALSE(Shown("SpikeBtn")) << "looking at something else hides it";
}

TEST_F(LevelSceneTest, RingingTheBellDrawsTheKingAndDoesNotWinByItself) {
    GameObject& bell = At("bell");
    LookToward(bell.GetTransform().Position());
    Step();
    ASSERT_EQ(Level().getHit.Get(), &bell);
    Press("PickBtn");
    EXPECT_EQ(PlayerPosition::BellRinging, 1);
    EXPECT_TRUE(Shown("Screen1"));
    // Measured before the king moves, as the reference for the check two seconds later.
    const float kingToBell = glm::distance(At("King").GetTransform().Position(), bell.GetTransform().Position());
    Step(100);
    EXPECT_LT(glm::distance(At("King").GetTransform().Position(), bell.GetTransform().Position()), kingToBell - 0.5f)
        << "the king walks to the bell";

    // Without spikes on his throne, nothing is won.
    Step(170);
    // By now 270 frames, 5.4 s, have passed since the bell rang.
    EXPECT_FALSE(Shown("LevelComplete"));
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
}

TEST_F(LevelSceneTest, TimeOutFailsTheLevelAndRestartReloadsItFromTheFile) {
    // Two frames of 0.02 s use up 0.03 s; the third is a reserve.
    Level().totaltimeRemaining = 0.03f;
    Step(3);
    EXPECT_FALSE(Shown("Screen1"));
    ASSERT_TRUE(Shown("Screen5"));
    // Kept for the address comparison below and not dereferenced, since the reload replaces the
    // object.
    PlayerPosition* old = &Level();
    Press("RestartBtn");
    Step(102);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, levelIndex);
    EXPECT_NE(&Level(), old);
    // The tolerance leaves room for two frames of countdown, 0.04 s, so the reload must have come
    // near the end of the 102 frames.
    EXPECT_NEAR(Level().totaltimeRemaining, 120.0f, 0.05f) << "the designer's value again";
    EXPECT_TRUE(Shown("Screen1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(LevelSceneTest, WalkingIntoTheChasingKingIsCaughtAndFails) {
    GameObject& king = At("King");
    // Aims 1.6 above the king's position, so the look stays near eye height while walking at him.
    LookToward(king.GetTransform().Position() + Vector3{0, 1.6f, 0});
    CrossPlatformInputManager::SetAxis("Vertical", 1);
    int frames = 0;
    while (RigidbodyFirstPersonController::PlayerContOff == 1 && frames++ < 300) Step();
    CrossPlatformInputManager::SetAxis("Vertical", 0);
    ASSERT_EQ(RigidbodyFirstPersonController::PlayerContOff, 0) << "caught";
    // The king enters state 10 in the frame after the catch.
    Step();
    EXPECT_LT(glm::distance(Player().GetTransform().Position(), king.GetTransform().Position()), 3.0f);
    EXPECT_EQ(king.GetComponent<King>()->kingStamina, 10);
    // 160 frames are 3.2 s, longer than the 3 s between the catch and the failure screen.
    Step(160);
    EXPECT_TRUE(Shown("Screen5"));
}

}  // namespace
