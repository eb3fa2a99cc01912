/*
 * Follows the king through his states in the small level: chasing, tired, seated, frightened,
 * fallen and laughing over a caught player. kingStamina holds the state, and his bar, agent,
 * colliders and current clip show its effects. A test boots the level, forces a situation by
 * setting the bar, the distance, a position or a trap, then ticks until the state changes. Several
 * changes come a frame or some seconds after their cause, so the number of frames between action
 * and check is part of what is tested.
 */
#include "game/gameplay/King.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "tests/game/gameplay/LevelFixture.h"

namespace gameplaytest {
namespace {

using KingTest = LevelFixture;

struct StartCase {
    const char* scene;
    int stamina;
    const char* clip;
};
struct KingStartTest : LevelFixture, testing::WithParamInterface<StartCase> {};

// The scene name passed to BootLevel is the one thing that differs between the cases. The player
// is freed in both; in Level 5 the king begins in state 10 instead of chasing in state 0.
TEST_P(KingStartTest, FreesThePlayerAndChasesExceptInLevel5) {
    BootLevel(GetParam().scene);
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 1);
    EXPECT_EQ(king->plrpos.Get(), level);
    EXPECT_TRUE(kingObject->GetTransform().GetChild(1).GetGameObject().GetComponent<Camera>()->Enabled());
    EXPECT_EQ(king->kingStamina, GetParam().stamina);
    EXPECT_EQ(kingAnimation->CurrentClip(), GetParam().clip);
}

INSTANTIATE_TEST_SUITE_P(Scenes, KingStartTest,
                         testing::Values(StartCase{"Level 4", 0, "Mutant Walking"}, StartCase{"Level 5", 10, ""}),
                         [](const auto& info) { return info.index == 0 ? "Level4" : "Level5"; });

// The chasing bar loses 0.00008 a frame in single precision; the seated bar gains 0.005.
TEST_F(KingTest, BarRunsOutAfter12502FramesAndASeatedKingRefillsIn201) {
    // A full bar divided by 0.00008 gives 12500 frames; rounding in the repeated single-precision
    // subtraction makes it 12502. BootLevel has already run one of them, hence the 1 added below.
    // The king is held because reaching the player would end the chase before the bar is empty.
    BootLevel();
    HoldKing();
    const int chaseFrames = 1 + StepUntil([&] { return king->kingStamina == 1; }, 13000);
    EXPECT_EQ(chaseFrames, 12502) << "counting the first frame";
    EXPECT_EQ(bar->FillAmount(), 0.0f);

    // A distance of 3 lets him sit although he is held far from the throne. Refilling takes 1 /
    // 0.005 = 200 frames by plain division and 201 with rounding.
    king->distance = 3;
    const int seatedFrames = StepUntil([&] { return king->kingStamina == 0; }, 300);
    EXPECT_EQ(seatedFrames, 201);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
    EXPECT_TRUE(kingAgent->Enabled());
    EXPECT_TRUE(kingObject->GetComponent<BoxCollider>()->Enabled()) << "awake again, he can be hit";
}

TEST_F(KingTest, TiredKingWithDistanceAboveThreeWalksRoundTheWallToTheThroneAndNeverSits) {
    BootLevel();
    bar->SetFillAmount(0.0008f);  // tired after 10 frames
    // Just above the limit of 3, so he walks to the throne but does not sit, and the bar stays
    // empty.
    king->distance = 3.01f;
    float maxX = -100;
    for (int i = 0; i < 800; i++) {
        engine.Tick(0.02f);
        const Vector3 p = kingObject->GetTransform().Position();
        maxX = std::max(maxX, p.x);
        // The wall ends at x = 6 and is 0.5 thick, so these bounds are its own volume.
        ASSERT_FALSE(p.x < 6 && std::fabs(p.z) < 0.25f) << "walked through the wall at frame " << i;
        ASSERT_NE(kingAnimation->CurrentClip(), "Sitting") << "frame " << i;
    }
    EXPECT_GT(maxX, 6.0f) << "the path goes round the wall's end";
    // The agent stops 0.5 short of its goal; the other 0.05 is tolerance.
    EXPECT_LE(Flat(kingObject->GetTransform().Position(), throne->GetTransform().Position()), 0.55f);
    EXPECT_EQ(king->kingStamina, 1);
    EXPECT_EQ(bar->FillAmount(), 0.0f) << "only a seated king refills";
}

// Told to sit (distance at most 3), the tired king is put on the seat pose and stays there, frame
// after frame, though his agent is switched on at the start of each of those frames.
TEST_F(KingTest, TiredKingToldToSitIsOnTheSeatExactly) {
    BootLevel();
    bar->SetFillAmount(0.0008f);  // tired after 10 frames
    king->distance = 3;
    ASSERT_GT(StepUntil([&] { return kingAnimation->CurrentClip() == "Sitting"; }, 100), 0);
    for (int i = 0; i < 30; i++) {
        engine.Tick(0.02f);
        const Transform& k = kingObject->GetTransform();
        ASSERT_EQ(k.Position(), seat->GetTransform().Position()) << "frame " << i << " of the sit";
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared. It is 1 for equal unit rotations; the upper bound also rejects a rotation that
        // is not of unit length.
        ASSERT_LT(std::fabs(glm::dot(k.Rotation(), seat->GetTransform().Rotation())), 1.0001f);
        ASSERT_GT(std::fabs(glm::dot(k.Rotation(), seat->GetTransform().Rotation())), 0.9999f);
    }
}

struct CatchCase {
    float gap;
    int stamina;
    bool caught;
};
struct KingCatchTest : LevelFixture, testing::WithParamInterface<CatchCase> {};

// King and player stand at the same height and z, so the gap is their whole distance: 2.99 is
// caught, 3.0 is not. In state 4 even 2.99 has no effect.
TEST_P(KingCatchTest, CatchesThePlayerOnlyWhileChasingAndCloserThanThree) {
    const CatchCase c = GetParam();
    BootLevel();
    kingAgent->SetEnabled(false);
    king->kingStamina = c.stamina;
    kingObject->GetTransform().SetPosition({0, 0, -5});
    player->GetTransform().SetPosition({c.gap, 0, -5});
    engine.Tick(0.02f);
    EXPECT_EQ(king->looktowarsKing, c.caught ? 1 : 0);
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, c.caught ? 0 : 1);
    EXPECT_EQ(king->kingStamina, c.stamina) << "state 10 comes with the next frame";
}

// The names are picked by index, so their order must follow the cases listed below.
std::string CatchName(const testing::TestParamInfo<CatchCase>& info) {
    const char* names[] = {"CloseChasing", "AtThree", "CloseFrightened"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Gaps, KingCatchTest,
                         testing::Values(CatchCase{2.99f, 0, true}, CatchCase{3.0f, 0, false},
                                         CatchCase{2.99f, 4, false}),
                         CatchName);

// The king chases the player round the wall; 3 s after the catch the failure screen shows, unless
// the level-failed screen is up at that moment.
struct KingCaughtTest : LevelFixture, testing::WithParamInterface<bool> {};

TEST_P(KingCaughtTest, ChasingKingCatchesThePlayerAndTheFailureScreenFollows) {
    const bool levelFailedShown = GetParam();
    BootLevel();
    // This puts the player north of the dividing wall while the king starts south of it, so he
    // must come round its east end. The limit of 1000 frames gives him 20 s.
    player->GetTransform().SetPosition({-5, 1, 5});
    const int frames = StepUntil([&] { return king->looktowarsKing == 1; }, 1000);
    ASSERT_GT(frames, 0) << "the king reached the player";
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 0);
    // The catch frame sets looktowarsKing and stops the player; state 10 and its effects follow in
    // this frame.
    engine.Tick(0.02f);
    EXPECT_EQ(king->kingStamina, 10);
    EXPECT_FALSE(kingAgent->Enabled());
    EXPECT_FALSE(kingObject->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(kingObject->GetComponent<Rigidbody>()->constraints, static_cast<int>(RigidbodyConstraints::FreezeAll));
    EXPECT_TRUE(king->kingLauging->Enabled());
    EXPECT_EQ(kingAnimation->CurrentClip(), "Laughing");
    EXPECT_FALSE(screens[1]->ActiveSelf());
    const Vector3 toPlayer = player->GetTransform().Position() - kingObject->GetTransform().Position();
    EXPECT_GT(glm::dot(kingObject->GetTransform().Forward(), glm::normalize(toPlayer)), 0.99f) << "faces him";

    screens[3]->SetActive(levelFailedShown);
    engine.Step(145);  // 2.9 s after the catch
    EXPECT_FALSE(screens[5]->ActiveSelf());
    // Ten more frames pass the 3 s mark, at about 3.1 s. With screens[3] up, the failure screen
    // must still be hidden then.
    engine.Step(10);
    EXPECT_EQ(screens[5]->ActiveSelf(), !levelFailedShown);
}

INSTANTIATE_TEST_SUITE_P(LevelFailedScreen, KingCaughtTest, testing::Bool());

// A trap touches the king's trigger: it is created apart from him and moved onto him.
struct KingTrapTest : LevelFixture {
    // Each entry stores the clip current when the event was raised, so it shows whether the
    // reaction's animation came before the event, and its length shows how often the event came.
    std::vector<std::string> journal;

    void SetUp() override {
        LevelFixture::SetUp();
        BootLevel();
        HoldKing();
        king->LEVELCOMPLETE.AddListener([this] { journal.push_back("LEVELCOMPLETE " + kingAnimation->CurrentClip()); });
    }
    GameObject* Trap(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().SetPosition({5, 1, -5});
        o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return o;
    }
    // The first frame runs with the trap still ten units from the king, so the second one sees a
    // new contact instead of an overlap from the start.
    void Touch(GameObject* trap) {
        engine.Tick(0.02f);
        trap->GetTransform().SetPosition(kingObject->GetTransform().Position() + Vector3(0, 1, 0));
        engine.Tick(0.02f);
    }
};

TEST_F(KingTrapTest, FireTrapCarryingASkullFellsTheKingThenCompletesTheLevel) {
    auto* mesh = kingObject->AddComponent<MeshCollider>();
    mesh->isTrigger = true;
    GameObject* base = Trap("TrapBase");
    GameObject* fire = Trap("FireTrap", base);
    GameObject::Create("Skull", fire);
    // Only the fire trap is moved; its parent stays where it was created. The parent's collider is
    // therefore switched off by the king's reaction and not by a contact of its own.
    Touch(fire);

    EXPECT_FALSE(base->GetComponent<BoxCollider>()->Enabled());
    EXPECT_TRUE(kingObject->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_FALSE(fire->ActiveSelf());
    EXPECT_FALSE(kingAgent->Enabled());
    EXPECT_FALSE(mesh->IsTrigger()) << "he lies as a solid body";
    // The skull reaction came second: its clip is what LEVELCOMPLETE saw.
    EXPECT_EQ(journal, std::vector<std::string>{"LEVELCOMPLETE Joyful Jump"});
    // The skull child leads to state 3 and completion at once; a fire trap without it leaves him
    // in state 10, as the next test shows.
    EXPECT_EQ(king->kingStamina, 3);
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_FALSE(king->descriptionText1->ActiveSelf());
    EXPECT_TRUE(king->kingScream->Enabled());
}

// Fallen in the fire, the king lies there: his fall is not turned back into his walk, and a
// player who comes close is not caught.
TEST_F(KingTrapTest, TheKingFallenInTheFireStaysDownAndCatchesNobody) {
    GameObject* fire = Trap("FireTrap", Trap("Portcullis"));
    Touch(fire);
    EXPECT_EQ(king->kingStamina, 10);
    // One unit is well inside the catching distance of 3, so a chasing king would catch the player
    // here.
    player->GetTransform().SetPosition(kingObject->GetTransform().Position() + Vector3(1, 0, 0));
    engine.Step(50, 0.02f);
    EXPECT_EQ(kingAnimation->CurrentClip(), "Falling Flat Impact");
    EXPECT_EQ(king->looktowarsKing, 0);
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 1);
    EXPECT_FALSE(kingAgent->Enabled());
}

// At 0.32 s the knock-out clip is running, at 3.2 s the level is not yet complete, and at 3.4 s it
// is, exactly once. The lamps listed in king->fanoos become triggers although they do not touch
// him.
TEST_F(KingTrapTest, FanoosKnocksTheKingDownAndCompletesTheLevel3Point3SecondsLater) {
    for (int i = 0; i < 3; i++) king->fanoos.push_back(Trap("Lamp" + std::to_string(i)));
    GameObject* fanoos = Trap("Fanoos");
    auto* body = fanoos->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    Touch(fanoos);

    for (auto& lamp : king->fanoos) EXPECT_TRUE(lamp->GetComponent<BoxCollider>()->IsTrigger());
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(fanoos->GetComponent<BoxCollider>()->Enabled());
    EXPECT_FALSE(king->descriptionText2->ActiveSelf());
    EXPECT_EQ(king->kingStamina, 10);
    EXPECT_TRUE(king->kingScream->Enabled());
    engine.Step(16);  // 0.32 s
    EXPECT_EQ(kingAnimation->CurrentClip(), "KnockOut");
    engine.Step(144);  // 3.2 s
    EXPECT_TRUE(journal.empty());
    engine.Step(10);
    EXPECT_EQ(journal, std::vector<std::string>{"LEVELCOMPLETE KnockOut"});
}

TEST_F(KingTrapTest, RedRoomCubeFrightensTheKingAndStartsTheSlidingDoors) {
    GameObject* cube = Trap("RedRoomCube");
    Touch(cube);
    // The level controller is disabled in this fixture, so the 3 stays as the king wrote it.
    EXPECT_EQ(level->pickNDrop, 3);
    EXPECT_EQ(king->kingStamina, 4);
    EXPECT_FALSE(cube->ActiveSelf());
    EXPECT_TRUE(king->snakes->ActiveSelf());
    EXPECT_EQ(kingAnimation->CurrentClip(), "Terrified");
    EXPECT_EQ(kingObject->GetComponent<Rigidbody>()->constraints, static_cast<int>(RigidbodyConstraints::FreezeAll));
    EXPECT_FALSE(king->descriptionText3->ActiveSelf());
    EXPECT_TRUE(king->descriptionText4->ActiveSelf());
    const Vector3 at = kingObject->GetTransform().Position();
    engine.Step(50);
    EXPECT_EQ(kingObject->GetTransform().Position(), at) << "frightened, he stays put";
    EXPECT_TRUE(journal.empty());
}

TEST_F(KingTrapTest, DelayWalkCalledByNameScreamsThenWalksTired) {
    ASSERT_TRUE(TypeRegistry::Call(*king, "DelayWalk"));
    EXPECT_EQ(king->kingStamina, 3);
    EXPECT_TRUE(king->kingScream->Enabled());
    EXPECT_FALSE(kingAgent->Enabled());
    // 103 frames are 2.06 s, enough for the scream to end and state 3 to turn into the tired state
    // 1. The bar is emptied by that change and not by the chase, which has barely begun.
    engine.Step(103);
    EXPECT_EQ(king->kingStamina, 1);
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_FALSE(king->kingScream->Enabled());
    EXPECT_EQ(kingAnimation->CurrentClip(), "Mutant Walking");
    EXPECT_TRUE(kingAgent->Enabled()) << "walking to the throne";
}

}  // namespace
}  // namespace gameplaytest
