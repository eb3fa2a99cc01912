#include "game/gameplay/RIngTheBell.h"

#include <gtest/gtest.h>

#include "tests/game/gameplay/LevelFixture.h"

namespace gameplaytest {
namespace {

// The bell level: the bell in the south half near the king, two soldiers in the north-east, the
// throne behind the wall. In "Level 5" the king's own per-frame step leaves him to this component.
struct BellLevel : LevelFixture {
    RIngTheBell* bellLevel = nullptr;
    GameObject* bell = nullptr;
    std::vector<NavMeshAgent*> soldiers;

    void Build() override {
        // Created before the king, so only the per-type order puts its step after his.
        bellLevel = GameObject::Create("BellLevel")->AddComponent<RIngTheBell>();
        LevelFixture::Build();
        bell = GameObject::Create("bell");
        bell->GetTransform().SetPosition({-3, 0, -5});
        GameObject* cube = GameObject::Create("DescriptionCube");
        cube->GetTransform().SetPosition({1, 2, 3});
        for (const char* name : {"Soldier1", "Soldier2"}) {
            GameObject* o = GameObject::Create(name);
            o->GetTransform().SetPosition({name[7] == '1' ? 7.0f : 8.0f, 0, 7});
            auto* agent = o->AddComponent<NavMeshAgent>();
            agent->stoppingDistance = 1.5f;
            auto* animation = o->AddComponent<Animation>();
            animation->playAutomatically = false;
            animation->clips.push_back({"KnightRunning", 1, true, {}});
            soldiers.push_back(agent);
        }
        bellLevel->descriptionCube = cube;
        bellLevel->findTheBell = Hidden("FindTheBell");
        bellLevel->Bell = bell;
        bellLevel->Soldier1 = soldiers[0];
        bellLevel->Soldier2 = soldiers[1];
    }
    const std::string& SoldierClip(int i) const {
        return soldiers[i]->GetGameObject().GetComponent<Animation>()->CurrentClip();
    }
    bool Seated() const { return kingObject->GetTransform().Position() == seat->GetTransform().Position(); }
};

TEST_F(BellLevel, StartsWithTheHintAndTheRungBellWinsOverTheChase) {
    BootLevel("Level 4");  // the king chases: both components steer him
    EXPECT_EQ(bellLevel->descriptionCube->GetTransform().Position(), Vector3(-40, 2, 3));
    EXPECT_EQ(bellLevel->kng.Get(), king);
    EXPECT_EQ(bellLevel->plrPos.Get(), level);
    EXPECT_FALSE(king->descriptionText2->ActiveSelf());
    EXPECT_TRUE(bellLevel->findTheBell->ActiveSelf());
    EXPECT_EQ(kingAgent->Destination(), player->GetTransform().Position()) << "chasing before the bell";

    PlayerPosition::BellRinging = 1;
    engine.Tick(0.02f);
    EXPECT_EQ(kingAgent->Destination(), bell->GetTransform().Position()) << "the bell component steps last";
    EXPECT_FALSE(bellLevel->findTheBell->ActiveSelf());
    EXPECT_TRUE(king->descriptionText3->ActiveSelf());
}

struct BellDrainTest : BellLevel, testing::WithParamInterface<float> {};

// Within 3 m of the bell the bar loses 0.0008 a frame in single precision; when it is empty he
// turns back, and the hint that he goes to the bell goes.
TEST_P(BellDrainTest, BarDrainsAtTheBellIn1250FramesAndNotFartherAway) {
    const float gap = GetParam();
    BootLevel("Level 5");
    HoldKing();
    bell->GetTransform().SetPosition(kingObject->GetTransform().Position() + Vector3(gap, 0, 0));
    PlayerPosition::BellRinging = 1;
    const int frames = StepUntil([] { return PlayerPosition::BellRinging == 2; }, 2000);
    if (gap < 3) {
        EXPECT_EQ(frames, 1250);
        EXPECT_EQ(kingAgent->Destination(), throne->GetTransform().Position()) << "turned back in that frame";
        EXPECT_FALSE(king->descriptionText3->ActiveSelf()) << "the hint that he goes to the bell is over";
    } else {
        EXPECT_EQ(frames, -1);
        EXPECT_EQ(bar->FillAmount(), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, BellDrainTest, testing::Values(2.0f, 3.5f),
                         [](const auto& info) { return info.param < 3 ? "Near" : "Far"; });

struct SeatCase {
    float gap;
    bool sits;
};
struct BellSeatTest : BellLevel, testing::WithParamInterface<SeatCase> {};

// Without spikes the seated king stays on the seat and refills by 0.005 a frame.
TEST_P(BellSeatTest, KingSitsWithinThreeOfTheThroneAndRefills) {
    BootLevel("Level 5");
    kingObject->GetTransform().SetPosition(throne->GetTransform().Position() + Vector3(GetParam().gap, 0, 0));
    bar->SetFillAmount(0.5f);
    PlayerPosition::BellRinging = 2;
    float expected = 0.5f;
    for (int i = 0; i < 10; i++) {
        engine.Tick(0.02f);
        if (GetParam().sits) expected += 0.005f;
        ASSERT_EQ(bar->FillAmount(), expected) << "frame " << i;
        ASSERT_EQ(Seated(), GetParam().sits) << "frame " << i;
        ASSERT_EQ(kingAnimation->CurrentClip(), GetParam().sits ? "Sitting" : "Mutant Walking");
        ASSERT_EQ(kingAgent->Enabled(), !GetParam().sits);
        if (!GetParam().sits) break;  // walking, he comes within 3 on a later frame
    }
    if (GetParam().sits) {
        EXPECT_EQ(kingObject->GetTransform().Rotation(), seat->GetTransform().Rotation());
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, BellSeatTest, testing::Values(SeatCase{3.0f, true}, SeatCase{3.01f, false}),
                         [](const auto& info) { return info.param.sits ? "Exactly3" : "Beyond3"; });

// Spikes placed while the king is still at the bell: he walks round the wall, sits and springs
// them in the frame he arrives, once; 5.5 s later the soldiers run to him and stop near him.
TEST_F(BellLevel, SpikesPlacedEarlySpringOnArrivalAndTheSoldiersRunToTheKing) {
    BootLevel("Level 5");
    Spikes::spikeint = 1;
    bar->SetFillAmount(0);
    PlayerPosition::BellRinging = 2;
    float maxX = -100;
    const int frames = StepUntil(
        [&] {
            maxX = std::max(maxX, kingObject->GetTransform().Position().x);
            return Seated();
        },
        1000);
    ASSERT_GT(frames, 0) << "the king reached the throne";
    EXPECT_GT(maxX, 6.0f) << "round the wall's end";
    EXPECT_EQ(Spikes::spikeint, 0);
    EXPECT_EQ(bellLevel->a, 1);
    EXPECT_FALSE(kingAnimation->playAutomatically);
    EXPECT_EQ(bar->FillAmount(), 0.0f);
    EXPECT_NE(kingAnimation->CurrentClip(), "Sitting");

    engine.Step(76);  // 1.52 s
    EXPECT_EQ(kingAnimation->CurrentClip(), "Joyful Jump");
    engine.Step(195);  // 5.42 s
    EXPECT_EQ(SoldierClip(0), "");
    engine.Step(6);  // 5.54 s
    EXPECT_EQ(kingAnimation->CurrentClip(), "KnockOut");
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(SoldierClip(i), "KnightRunning");
        EXPECT_EQ(soldiers[i]->Destination(), kingObject->GetTransform().Position());
    }
    EXPECT_EQ(bar->FillAmount(), 0.0f) << "sprung, he no longer refills";
    EXPECT_TRUE(Seated());

    engine.Step(500);
    for (NavMeshAgent* soldier : soldiers) {
        EXPECT_LE(Flat(soldier->GetTransform().Position(), kingObject->GetTransform().Position()), 1.55f);
        EXPECT_EQ(soldier->GetGameObject().GetComponent<Animation>()->CurrentClip(), "KnightRunning");
    }
}

}  // namespace
}  // namespace gameplaytest
