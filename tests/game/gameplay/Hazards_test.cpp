/*
 * Checks the dangers and goals a player meets in a level: a knight who catches him, a level-end
 * zone, keys with a spike board, and a pulsing light with its flash. The contact tests add the
 * knight and the zone to the whole small level, put the player inside a trigger and read what
 * changed in the screens, the saved value and his body. The other tests create a few objects on a
 * bare engine. Engine ticks are the clock, so frame counts stand for seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/Light.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/KnightAttackEnemy.h"
#include "game/gameplay/Spikes.h"
#include "game/gameplay/levelComplete.h"
#include "game/gameplay/lightiningEnvironment.h"
#include "tests/game/gameplay/LevelFixture.h"

namespace gameplaytest {
namespace {

// A knight and a level-end zone side by side in the south-east; the player walks into one of
// them. The player's name is the parameter: only the exact name counts.
struct NameCase {
    // One wrong name contains the exact name and the other is contained in it, so a prefix or
    // substring comparison would fail these cases.
    const char* name;
    bool matches;
};
struct PlayerContactTest : LevelFixture, testing::WithParamInterface<NameCase> {
    KnightAttackEnemy* knight = nullptr;
    GameObject* knightFigure = nullptr;
    int zoneEvents = 0;

    // With edges of 2 the box reaches one unit either way from its centre: at {5, 1, -5} it covers
    // x from 4 to 6. As a trigger it reports the player without blocking him.
    static GameObject* TriggerBox(const std::string& name, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return o;
    }
    static void WithDefaultClip(GameObject* o, const char* clip) {
        auto* animation = o->AddComponent<Animation>();
        animation->playAutomatically = false;
        animation->clips.push_back({clip, 2, false, {}});
        animation->clip = clip;
    }
    // The base build must come first, because it creates the player who is renamed and handed to
    // the knight here.
    void Build() override {
        LevelFixture::Build();
        player->SetName(GetParam().name);
        GameObject* knightObject = TriggerBox("Knight", {5, 1, -5});
        WithDefaultClip(knightObject, "Grab");
        knightFigure = GameObject::Create("KnightFigure", knightObject);
        WithDefaultClip(knightFigure, "Swing");
        knight = knightObject->AddComponent<KnightAttackEnemy>();
        knight->mainPlayer = player;
        knight->knight = knightFigure;
        knight->playerDying = Voice("Dying", knightObject);

        GameObject* zone = TriggerBox("LevelEnd", {5, 1, 5});
        zone->AddComponent<levelComplete>()->LvlComplete.AddListener([this] { zoneEvents++; });
    }
    void WalkTo(Vector3 at) {
        player->GetTransform().SetPosition(at);
        engine.Tick(0.02f);
    }
};

TEST_P(PlayerContactTest, KnightCatchesOnlyThePlayerAndFailsTheLevelTwoSecondsLater) {
    const bool caught = GetParam().matches;
    BootLevel();
    WalkTo({5, 1, -5});
    EXPECT_EQ(knight->dyingPlayer, caught ? 1 : 0);
    EXPECT_EQ(knightFigure->GetComponent<Animation>()->IsPlaying("Swing"), caught);
    EXPECT_EQ(knight->GetComponent<Animation>()->IsPlaying("Grab"), caught);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), caught ? 1 : 0) << "1 although the level was lost";
    EXPECT_EQ(screens[1]->ActiveSelf(), !caught);
    EXPECT_EQ(level->playerDeathScream->Enabled(), caught);

    // Lifted toward y = 3 by the frame's duration, without gravity or capsule.
    const float y = player->GetTransform().Position().y;
    // y was read after the catch frame, so this checks one further frame of lift: from y = 1 it
    // would give 1 + (3 - 1) * 0.02 = 1.04.
    engine.Tick(0.02f);
    const Vector3 p = player->GetTransform().Position();
    EXPECT_EQ(p.y, caught ? y + (3 - y) * 0.02f : y);
    EXPECT_EQ(Vector3(p.x, 0, p.z), Vector3(5, 0, -5));
    EXPECT_EQ(player->GetComponent<Rigidbody>()->useGravity, !caught);
    EXPECT_EQ(player->GetComponent<CapsuleCollider>()->Enabled(), !caught);

    engine.Step(92);  // 1.88 s after the catch
    EXPECT_FALSE(screens[5]->ActiveSelf());
    // Ten more frames reach 2.08 s, so the failure screen must appear between 1.88 and 2.08 s.
    engine.Step(10);
    EXPECT_EQ(screens[5]->ActiveSelf(), caught);
    EXPECT_EQ(zoneEvents, 0);
}

// The player stays in the zone for five more frames and the count must still be 1, so standing
// there does not raise the event again. The knight is ten units away in z.
TEST_P(PlayerContactTest, LevelEndZoneCompletesOnlyForThePlayer) {
    BootLevel();
    WalkTo({5, 1, 5});
    engine.Step(5);
    EXPECT_EQ(zoneEvents, GetParam().matches ? 1 : 0);
    EXPECT_EQ(knight->dyingPlayer, 0);
}

INSTANTIATE_TEST_SUITE_P(Names, PlayerContactTest,
                         testing::Values(NameCase{"trollerdyFPSController", true},
                                         NameCase{"trollerdyFPSController (1)", false},
                                         NameCase{"FPSController", false}),
                         [](const auto& info) { return info.param.matches ? "Exact" : "Other" + std::to_string(info.index); });

// The spike board with its hints, and two key objects. The keys are created after the board, so
// only the per-type order lets them see Key at 1 before the board moves it on to 2.
struct KeysAndSpikes : ::testing::Test {
    Engine engine;
    Spikes* spikes = nullptr;
    std::vector<GameObject*> keys;
    int pickUps = 0;

    // The children start in the state opposite to what one of the tests below expects, so an
    // object left untouched fails a check. The closing frame runs with the fields already filled.
    void SetUp() override {
        GameObject* board = GameObject::Create("SpikeBoard");
        spikes = board->AddComponent<Spikes>();
        auto child = [board](const char* name, bool active) {
            GameObject* o = GameObject::Create(name, board);
            o->SetActive(active);
            return o;
        };
        spikes->Spke = child("Spke", true);
        spikes->spkeSeat = child("SpkeSeat", false);
        spikes->spikeDescription = child("SpikeDescription", false);
        spikes->rescueDescription = child("RescueDescription", false);
        spikes->keyDescription = child("KeyDescription", true);
        spikes->Key2 = child("Key2", true);
        spikes->KeyImage = child("KeyImage", false);
        for (const char* name : {"KeyA", "KeyB"}) {
            keys.push_back(GameObject::Create(name));
            keys.back()->AddComponent<KEy>()->keyPickUp.AddListener([this] { pickUps++; });
        }
        engine.Tick(0.02f);
    }
};

// One frame has to do it all: two keys with one listener each make 2 pick-ups, and Key ends at 2.
// The later frames then find no 1 to react to, so the count stays.
TEST_F(KeysAndSpikes, SecondKeyPickUpReachesEveryKeyBeforeTheBoardHandlesIt) {
    engine.Step(3);
    EXPECT_EQ(pickUps, 0);

    KEy::Key = 1;  // the level controller's pick-up of "Key2"
    engine.Tick(0.02f);
    EXPECT_EQ(pickUps, 2);
    for (GameObject* key : keys) EXPECT_FALSE(key->ActiveSelf());
    EXPECT_EQ(KEy::Key, 2);
    EXPECT_FALSE(spikes->keyDescription->ActiveSelf());
    EXPECT_TRUE(spikes->spikeDescription->ActiveSelf());
    EXPECT_FALSE(spikes->Key2->ActiveSelf());
    EXPECT_TRUE(spikes->KeyImage->ActiveSelf());

    engine.Step(3);
    EXPECT_EQ(pickUps, 2);
    EXPECT_EQ(KEy::Key, 2);
}

// The second press must leave the same state as the first: spikeint stays 1 instead of counting
// up.
TEST_F(KeysAndSpikes, SpikeButtonPressedTwicePlacesTheSpikesOnce) {
    for (int press = 0; press < 2; press++) {
        ASSERT_TRUE(TypeRegistry::Call(*spikes, "SpikeBtn"));
        EXPECT_EQ(Spikes::spikeint, 1);
        EXPECT_FALSE(spikes->Spke->ActiveSelf());
        EXPECT_TRUE(spikes->spkeSeat->ActiveSelf());
        EXPECT_FALSE(spikes->spikeDescription->ActiveSelf());
        EXPECT_TRUE(spikes->rescueDescription->ActiveSelf());
    }
}

// The colour goes from grey at 0 s to red at 1 s and back at 2 s. Halfway, at 0.5 s, red is (0.2 +
// 1) / 2 = 0.6, and green and blue are (0.2 + 0) / 2 = 0.1. 3.5 s is halfway down the second pulse
// and gives the same colour.
TEST(LightiningEnvironment, PulsesBetweenDarkGreyAndRedEveryTwoSeconds) {
    Engine engine;
    auto* light = GameObject::Create("Lightning")->AddComponent<Light>();
    light->GetGameObject().AddComponent<lightiningEnvironment>();
    struct Case {
        float time;
        Color color;
    };
    const Case cases[] = {{0.5f, {0.6f, 0.1f, 0.1f, 1}}, {1, {1, 0, 0, 1}}, {2, {0.2f, 0.2f, 0.2f, 1}},
                          {3.5f, {0.6f, 0.1f, 0.1f, 1}}};
    for (const Case& c : cases) {
        while (Time::TimeSinceStart() < c.time) engine.Tick(0.25f);
        SCOPED_TRACE(testing::Message() << "T = " << Time::TimeSinceStart());
        // Ticks of 0.25 s add up exactly in binary floating point, so the sample times can be
        // compared for equality.
        ASSERT_EQ(Time::TimeSinceStart(), c.time);
        EXPECT_NEAR(light->color.r, c.color.r, 1e-6f);
        EXPECT_NEAR(light->color.g, c.color.g, 1e-6f);
        EXPECT_NEAR(light->color.b, c.color.b, 1e-6f);
        EXPECT_EQ(light->color.a, 1.0f);
    }
}

// Its second light is the lightning's flash: bright for a moment at each strike (every third red
// peak: 1 s, 7 s), dark in between.
TEST(LightiningEnvironment, ASecondLightFlashesAtEachStrikeAndIsDarkBetween) {
    Engine engine;
    GameObject* o = GameObject::Create("RedLight");
    o->AddComponent<Light>();
    auto* flash = o->AddComponent<Light>();
    o->AddComponent<lightiningEnvironment>();
    // 3.05 and 5.05 s lie just after red peaks without a strike. After the strike at 1 s the flash
    // is still lit 0.25 s later and fully dark after 0.8 s.
    const struct {
        float time;
        bool lit;
    } cases[] = {{0.5f, false}, {1.05f, true}, {1.25f, true}, {1.8f, false}, {3.05f, false}, {5.05f, false},
                 {7.05f, true}, {7.8f, false}};
    // The margin absorbs rounding in the summed ticks: a clock at 1.0499999 would otherwise take
    // one more tick and sample 1.1 s.
    for (const auto& c : cases) {
        while (Time::TimeSinceStart() < c.time - 1e-4f) engine.Tick(0.05f);
        SCOPED_TRACE(testing::Message() << "T = " << Time::TimeSinceStart());
        if (c.lit)
            EXPECT_GT(flash->intensity, 0.5f);
        else
            EXPECT_EQ(flash->intensity, 0);
    }
}

}  // namespace
}  // namespace gameplaytest
