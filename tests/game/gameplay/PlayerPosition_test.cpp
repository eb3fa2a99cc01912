/*
 * Plays a small level frame by frame and checks what its controller does with the countdown,
 * screens, look ray, pick-ups, portal, enemy and scene loading. A test first sets PlayerPrefs and
 * a configure callback, which changes the controller before its first frame, then calls BootLevel,
 * acts by button methods, walking or looking, and steps on to read the result. A frame lasts 0.02
 * s and booting already consumes one, so the frame counts below are exact and matter. Prize, time
 * scale, bell state and the player's control flag are static, so they are shared beyond a single
 * controller.
 */
#include "game/gameplay/PlayerPosition.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/animation/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/King.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "tests/game/LevelFixture.h"

using namespace engine;

namespace {

struct PlayerPositionTest : testsupport::LevelFixture {};

TEST_F(PlayerPositionTest, StartActivatesTheSelectedKingReadsThePrizeAndRunsTime) {
    PlayerPrefs::SetInt("SelectedKing", 1);
    // Stopped on purpose beforehand, so the scale of 1 checked below must have been set by the
    // level's start.
    Time::SetTimeScale(0);
    BootLevel();
    EXPECT_FALSE(Find("King0").ActiveSelf());
    EXPECT_TRUE(Find("King1").ActiveSelf());
    EXPECT_EQ(controller->king.Get(), &Find("King1"));
    EXPECT_EQ(PlayerPosition::TotalPrize, 150);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(PlayerPositionTest, PrizeLabelThatIsNotAnIntegerPaysNothingAndSaysWhy) {
    // Three ways to fail: trailing letters, no digits at all, and a number beyond the 32-bit
    // range, whose largest value is 2147483647.
    for (const char* label : {"12a", "", "99999999999"}) {
        SCOPED_TRACE(label);
        // A stale non-zero prize is planted so that the 0 below proves the failed parse overwrites
        // it; otherwise an earlier level's prize could be paid out.
        PlayerPosition::TotalPrize = 7;
        configure = [label](PlayerPosition& pp) { pp.totalPrice->text = label; };
        log.Clear();
        BootLevel();
        EXPECT_EQ(PlayerPosition::TotalPrize, 0);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, std::string("'") + label + "' is not a decimal integer"));
    }
}

TEST_F(PlayerPositionTest, CountdownShowsMinutesAndSeconds) {
    struct Case {
        float seconds;
        // Seconds are cut, not rounded: 75.9 is one minute and 15.9 s, shown as 01:15. The label
        // is written before the frame's time is taken off, which is why 600 shows 10:00 although
        // 599.98 remains after the boot.
        const char* shown;
    } cases[] = {{75.9f, "01:15"}, {5.2f, "00:05"}, {600.0f, "10:00"}, {0.5f, "00:00"}};
    for (const Case& c : cases) {
        configure = [&c](PlayerPosition& pp) { pp.totaltimeRemaining = c.seconds; };
        BootLevel();
        EXPECT_EQ(controller->showTime->text, c.shown) << c.seconds;
        EXPECT_FLOAT_EQ(controller->totaltimeRemaining, c.seconds - 0.02f);
    }
}

TEST_F(PlayerPositionTest, TimeOutShowsTheFailureScreenFreezesTheWorldAndRestartStillWorks) {
    configure = [](PlayerPosition& pp) { pp.totaltimeRemaining = 0.05f; };
    BootLevel();
    // With the boot frame these two make three: 0.05 goes to 0.03, 0.01 and -0.01. The time is
    // checked before it is reduced, so the play screen is still up here and the next frame reports
    // the failure.
    Step(2);
    EXPECT_EQ(controller->showTime->text, "00:00");
    EXPECT_TRUE(ActiveScreen(1));
    Step();  // 0.05 - 3 × 0.02 is below 0
    EXPECT_FALSE(ActiveScreen(1));
    EXPECT_TRUE(ActiveScreen(5));
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const float frozenAt = controller->totaltimeRemaining;
    Step(10);
    EXPECT_EQ(controller->totaltimeRemaining, frozenAt);
    EXPECT_EQ(controller->showTime->text, "00:00");

    PlayerPosition* old = controller;
    TypeRegistry::Call(*old, "RestartBtn");
    // The loading bar advances by frames and not by scaled time, so it fills even though the
    // failure screen has stopped the world. The 101st frame requests the load and the extra step
    // carries it out.
    Step(101);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, levelIndex);
    // Looked up in the scene again because the reload replaces the objects that the old controller
    // belonged to.
    EXPECT_NE(GameObject::FindObjectOfType<PlayerPosition>(), nullptr);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the reloaded level runs again";
}

// Once the level is won, neither the countdown nor a later catch puts a failure screen over the
// completion screen (whose restart would let the prize be won again).
TEST_F(PlayerPositionTest, AWinStopsTheCountdownAndNoFailureScreenFollowsIt) {
    configure = [](PlayerPosition& pp) { pp.totaltimeRemaining = 1.0f; };
    BootLevel();
    controller->LEVEL();
    Step();
    // The boot frame showed 1.0 as 00:01 and left 0.98. One more countdown frame would have
    // written 00:00, so the 00:01 expected below shows that the win stopped the display too.
    const float stoppedAt = controller->totaltimeRemaining;
    King& king = *Find("King0").GetComponent<King>();
    king.lvlComplete();  // as when he catches the player
    // 250 frames are 5 s, well past the 0.98 s that were left, so a countdown still running would
    // have ended the level.
    Step(250);
    EXPECT_EQ(controller->totaltimeRemaining, stoppedAt);
    EXPECT_EQ(controller->showTime->text, "00:01") << "the display keeps the time of the win";
    EXPECT_TRUE(ActiveScreen(6)) << "the rating prompt of a first level";
    EXPECT_FALSE(ActiveScreen(5));
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 150);
    EXPECT_FALSE(log.HasFragment(LogLevel::Info, "failed"));
}

// A loss is written once, with what ended the level; a selected character without a king plays
// the first one (with a warning) instead of leaving the player frozen.
TEST_F(PlayerPositionTest, ALossIsLoggedOnceAndAMissingCharacterFallsBackToTheFirst) {
    PlayerPrefs::SetInt("SelectedKing", 4);
    configure = [](PlayerPosition& pp) { pp.totaltimeRemaining = 0.05f; };
    BootLevel();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "The level has no king for character 4 (it has 2); playing with character 0"));
    EXPECT_TRUE(Find("King0").ActiveSelf());
    // 1 lets the player move; the enemy's grab sets it to 0.
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 1);
    // The time runs out within the first few of these frames and stays out for the rest, so a loss
    // written per frame would be counted many times below.
    Step(20);
    EXPECT_TRUE(ActiveScreen(5));
    int losses = 0;
    for (const LogLine& line : log.Lines()) losses += line.text == "Level 'Level 2' failed: time is up";
    EXPECT_EQ(losses, 1);
}

TEST_F(PlayerPositionTest, ScreenSwitchFreezesFromTheNextFrameAndPausesAudio) {
    BootLevel();
    controller->ChangeScreens(2);
    for (int i = 0; i < screenCount; i++) EXPECT_EQ(ActiveScreen(i), i == 2) << i;
    EXPECT_EQ(controller->screenCounter, 2);
    EXPECT_TRUE(AudioListener::Pause());
    // The audio pauses within ChangeScreens itself, but the time scale follows in the next frame,
    // so a step is needed before checking it, both here and on the way back.
    Step();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const Vector3 frozen = player->GetTransform().Position();
    // At 3 m/s five running frames would move the player 0.3 m, so an unchanged position proves
    // that physics is stopped.
    body->SetVelocity({0, 0, 3});
    Step(5);
    EXPECT_EQ(player->GetTransform().Position(), frozen);

    controller->ChangeScreens(1);
    EXPECT_FALSE(AudioListener::Pause());
    Step();
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(PlayerPositionTest, LookRayOffersThePickUpOnlyWhileOnTheSkullAndCarriesIt) {
    BootLevel();
    controller->PickUpBtn();  // nothing looked at yet
    EXPECT_EQ(controller->pickNDrop, 0);

    GameObject& skull = Find("Skull");
    LookAt(skull.GetTransform().Position());
    Step();
    EXPECT_EQ(controller->getHit.Get(), &skull);
    EXPECT_TRUE(controller->pickBtn->ActiveSelf());

    // Points the camera 45 degrees upward, away from the skull. The button goes, but getHit keeps
    // its last object, so PickUpBtn still works on it.
    LookAt(camera->Position() + Vector3{0, 1, 1});
    Step();
    EXPECT_FALSE(controller->pickBtn->ActiveSelf()) << "the ray hits nothing: nothing is offered";
    EXPECT_EQ(controller->getHit.Get(), &skull) << "but the last hit is kept";
    controller->PickUpBtn();
    EXPECT_EQ(controller->pickNDrop, 1);
    EXPECT_FALSE(controller->pickBtn->ActiveSelf());
    EXPECT_TRUE(controller->dropBtn->ActiveSelf());
    EXPECT_FALSE(skull.GetComponent<Rigidbody>()->useGravity);
    EXPECT_FALSE(skull.GetComponent<BoxCollider>()->Enabled());

    Step();
    // The camera's second child marks where a carried object is held; reordering the camera's
    // children would move that point.
    const Vector3 hold = camera->GetChild(1).Position();
    EXPECT_EQ(skull.GetTransform().Position(), hold);
    // Each frame covers a share of the way from the present scale to 0.5 equal to the frame time:
    // 1 - 0.5 × 0.02 = 0.99 after the first frame.
    EXPECT_FLOAT_EQ(skull.GetTransform().LocalScale().x, 1.0f + (0.5f - 1.0f) * 0.02f);

    controller->DropBtn();
    EXPECT_EQ(controller->pickNDrop, 0);
    EXPECT_EQ(skull.GetTransform().LocalScale(), Vector3(1, 1, 1));
    EXPECT_TRUE(skull.GetComponent<Rigidbody>()->useGravity);
    EXPECT_TRUE(skull.GetComponent<BoxCollider>()->Enabled());
    EXPECT_FALSE(controller->dropBtn->ActiveSelf());
    // Dropping puts a placeholder object into bridgeDoor instead of leaving it null, while
    // getPickedObj does become empty.
    EXPECT_EQ(controller->bridgeDoor->Name(), "No Name");
    EXPECT_TRUE(controller->getPickedObj.IsNone());
    Step(60);
    EXPECT_LT(skull.GetTransform().Position().y, hold.y - 0.5f) << "dropped, it falls";
    controller->DropBtn();  // nothing carried: nothing happens
    EXPECT_EQ(controller->pickNDrop, 0);
}

TEST_F(PlayerPositionTest, SkullColliderWakesWithinSevenOfTheKingWithEmptyHandsOnly) {
    struct Case {
        float distance;
        int pickNDrop;
        bool enabled;
    } cases[] = {{7.0f, 0, true}, {7.01f, 0, false}, {3.0f, 3, false}};
    for (const Case& c : cases) {
        BootLevel();
        // Kinematic, so gravity cannot move the player and the distance stays what the case says,
        // with both bodies at the same height.
        body->SetKinematic(true);
        player->GetTransform().SetPosition({0, 1, 0});
        controller->king->GetTransform().SetPosition({c.distance, 1, 0});
        auto* collider = Find("Skull").GetComponent<BoxCollider>();
        // Switched off first, so finding it on afterwards can only be the work of the next step.
        collider->SetEnabled(false);
        controller->pickNDrop = c.pickNDrop;
        Step();
        EXPECT_EQ(collider->Enabled(), c.enabled) << c.distance << " " << c.pickNDrop;
    }
}

TEST_F(PlayerPositionTest, BarLoadsOnTheHundredAndFirstFrameAndALaterPressReplacesTheTarget) {
    BootLevel();
    controller->NEXT();
    Step(100);
    EXPECT_LT(controller->loadingBar->FillAmount(), 1.0f);
    EXPECT_FALSE(engine.SceneLoadPending());
    Step();
    EXPECT_EQ(controller->loadingBar->FillAmount(), 1.0f);
    EXPECT_TRUE(engine.SceneLoadPending());

    BootLevel();
    controller->RestartBtn();
    Step(50);
    controller->NEXT();
    // 50 + 51 frames make the 101 the bar needs: the second press changes the scene to load but
    // does not start the bar again. The step after it performs the load.
    Step(51);
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);

    BootLevel();
    controller->EndingAnimation();
    // 101 frames fill the bar and one more performs the load.
    Step(102);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 9);
}

TEST_F(PlayerPositionTest, PortalTwiceMovesTheWalkingPlayerAgainCompletesTwiceAndTurnsTheCamera) {
    configure = [](PlayerPosition& pp) {
        GameObject* portal = GameObject::Create("Portal5");
        portal->GetTransform().SetPosition({-5, 1, 3});
        portal->AddComponent<BoxCollider>()->size = {4, 2, 1};
        (void)pp;
    };
    BootLevel();
    for (int touch = 1; touch <= 2; touch++) {
        player->GetTransform().SetPosition({-5, 1, 0});
        Walk(1);
        // The player starts at x = -5 and comes out at x = 10, so a positive x tells that the
        // portal has taken him. The limit of 40 frames ends the loop if it does not.
        for (int frame = 0; frame < 40 && player->GetTransform().Position().x < 0; frame++) Step();
        Walk(0);
        EXPECT_EQ(controller->rotatePlayer, 1);
        EXPECT_NEAR(player->GetTransform().Position().x, 10.0f, 0.05f) << touch;
        EXPECT_NEAR(player->GetTransform().Position().z, 2.0f, 0.3f) << touch;
        EXPECT_FALSE(ActiveScreen(1));
        body->SetVelocity({0, 0, 0});
        // Returning to the play screen lets the world run again, so that the player can walk into
        // the portal a second time.
        controller->ChangeScreens(1);
    }
    Step(105);  // 2 s after the second touch
    EXPECT_EQ(levelCompleteRaised, 2);
    // The camera has turned toward the player's second child.
    const Vector3 toLook = glm::normalize(player->GetTransform().GetChild(1).Position() - camera->Position());
    // A dot product of 0.95 is an angle of about 18 degrees, so the turn need not have finished.
    EXPECT_GT(glm::dot(camera->Forward(), toLook), 0.95f);
}

// The bell only calls the king away: the level is won when he falls on his spiked throne.
TEST_F(PlayerPositionTest, BellRingsForSevenSecondsAndDoesNotWinByItself) {
    GameObject* bell = nullptr;
    configure = [&bell](PlayerPosition&) {
        bell = GameObject::Create("bell");
        bell->GetTransform().SetPosition({0, 1.6f, 2});
        bell->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // Sound and swing are both off at first, so the ringing checked below can come from
        // nothing but the pick-up.
        bell->AddComponent<AudioSource>()->playOnAwake = false;
        auto* swing = bell->AddComponent<Animation>();
        swing->SetEnabled(false);
    };
    BootLevel();
    LookAt(bell->GetTransform().Position());
    Step();
    controller->PickUpBtn();
    auto* sound = bell->GetComponent<AudioSource>();
    EXPECT_EQ(PlayerPosition::BellRinging, 1);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(sound->loop);
    EXPECT_TRUE(bell->GetComponent<Animation>()->Enabled());
    EXPECT_TRUE(ActiveScreen(1)) << "the level goes on";
    // The counts bracket the seven seconds: 349 frames are 6.98 s and two more make 7.02 s.
    Step(349);
    EXPECT_EQ(levelCompleteRaised, 0);
    EXPECT_TRUE(sound->IsPlaying());
    Step(2);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->loop);
    EXPECT_FALSE(sound->Enabled());
}

TEST_F(PlayerPositionTest, EnemyGrabFreezesThePlayerAndFloatsHimUp) {
    GameObject* enemy = nullptr;
    configure = [&enemy](PlayerPosition&) {
        enemy = GameObject::Create("Enemies");
        enemy->GetTransform().SetPosition({-5, 1, 3});
        auto* zone = enemy->AddComponent<BoxCollider>();
        // A trigger does not block the player, so he walks into the zone and is grabbed there.
        zone->isTrigger = true;
        auto* grab = enemy->AddComponent<Animation>();
        grab->clips.push_back({"Grab", 1, false, {}});
        grab->clip = "Grab";
        grab->playAutomatically = false;
    };
    BootLevel();
    player->GetTransform().SetPosition({-5, 1, 0});
    Walk(1);
    while (controller->playerFloat == 0 && Time::FrameCount() < 40) Step();
    Walk(0);
    const float grabbedAtZ = player->GetTransform().Position().z;
    EXPECT_EQ(RigidbodyFirstPersonController::PlayerContOff, 0);
    EXPECT_EQ(controller->playerFloat, 1);
    EXPECT_EQ(controller->skeleton.Get(), enemy);
    EXPECT_TRUE(enemy->GetComponent<Animation>()->IsPlaying("Grab"));
    // The player comes from z = 0 and the enemy stands at z = 3, so facing him means looking along
    // -z.
    EXPECT_LT(enemy->GetTransform().Forward().z, -0.99f) << "the enemy faces the player";
    Step(100);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(player->GetComponent<CapsuleCollider>()->Enabled());
    EXPECT_TRUE(controller->playerDeathScream->Enabled());
    // He started at height 1, so after 2 s he has risen between 3 and 5 m, while z shows that he
    // went straight up.
    const float y = player->GetTransform().Position().y;
    EXPECT_GT(y, 4.0f);
    EXPECT_LT(y, 6.0f);
    EXPECT_NEAR(player->GetTransform().Position().z, grabbedAtZ, 0.05f);
}

TEST_F(PlayerPositionTest, PickUpsOfKeysButtonAndCageDoor) {
    int keyEvents = 0;
    configure = [&keyEvents](PlayerPosition& pp) {
        pp.Key.AddListener([&keyEvents] { keyEvents++; });
        // The four objects have the same components and differ in name alone, so it is the name
        // that selects what PickUpBtn does.
        for (const char* name : {"Key", "Key2", "Button", "CageDoor"}) {
            GameObject* o = GameObject::Create(name);
            o->GetTransform().SetPosition({0, 1.6f, 30});
            auto* animation = o->AddComponent<Animation>();
            animation->clips.push_back({"Open", 1, false, {}});
            animation->clip = "Open";
            animation->playAutomatically = false;
        }
    };
    BootLevel();
    auto press = [this](const char* name) {
        // Stands in for the look ray, which normally fills getHit, so the objects need not be in
        // view.
        controller->getHit = &Find(name);
        controller->PickUpBtn();
    };
    press("Key");
    EXPECT_EQ(keyEvents, 1);
    EXPECT_EQ(controller->bridgeDoor->Name(), "BridgeDoor");
    press("Key2");
    EXPECT_EQ(keyEvents, 2);
    EXPECT_EQ(KEy::Key, 1);
    EXPECT_TRUE(controller->descriptionChange5->ActiveSelf());
    press("Button");
    EXPECT_EQ(controller->pickNDrop, 3);
    // 5 s of sliding: one door sinks below 1 and the other rises above 3, while the log line must
    // still appear once.
    Step(250);
    int doorLines = 0;
    for (const auto& line : log.Lines()) doorLines += line.text == "DoorClosed";
    EXPECT_EQ(doorLines, 1) << "the doors start once, however long they slide";
    EXPECT_LT(controller->slidingDoor1->GetTransform().Position().y, 1.0f);
    EXPECT_GT(controller->slidingDoor2->GetTransform().Position().y, 3.0f);

    // The cage door opens; the level is won beyond it, in the level-end zone, not by the opening.
    press("CageDoor");
    EXPECT_TRUE(Find("CageDoor").GetComponent<Animation>()->IsPlaying("Open"));
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), 0);
    EXPECT_TRUE(ActiveScreen(1));
    // Waits 3 s more, so that a completion screen following the opening with a delay would be
    // noticed.
    Step(150);
    EXPECT_FALSE(ActiveScreen(4));
}

TEST_F(PlayerPositionTest, MissingScreenIsReportedWithTheListName) {
    // Three screens have the indices 0 to 2, so the failure screen, 5, is missing. A remaining
    // time of exactly 0 already counts as run out, and the boot frame asks for that screen.
    screenCount = 3;
    configure = [](PlayerPosition& pp) { pp.totaltimeRemaining = 0; };
    BootLevel();
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "allScreens has no element 5"));
}

}  // namespace

// The menu's look settings reach the level's look: the speed scales both axes, invert-Y flips up
// and down; never set, the look is as the scene has it.
TEST_F(PlayerPositionTest, LookSpeedAndInvertYFromTheMenuScaleTheLook) {
    struct Case {
        int percent;  // -1: never set
        int invert;
        float x, y;
    };
    // The scene's own sensitivity is 2: 150 percent gives 3, and 50 percent inverted gives 1 and
    // -1. 900 percent gives 6 and not 18, so the speed is capped at three times. The unset case
    // must come first, because a stored LookSpeed stays for the rounds after it.
    for (const Case c : {Case{-1, 0, 2, 2}, Case{150, 0, 3, 3}, Case{50, 1, 1, -1}, Case{900, 0, 6, 6}}) {
        SCOPED_TRACE(c.percent);
        if (c.percent >= 0) PlayerPrefs::SetInt("LookSpeed", c.percent);
        PlayerPrefs::SetInt("LookInvertY", c.invert);
        BootLevel();
        EXPECT_FLOAT_EQ(walker->mouseLook.XSensitivity, c.x);
        EXPECT_FLOAT_EQ(walker->mouseLook.YSensitivity, c.y);
    }
}
