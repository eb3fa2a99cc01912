/*
 * Checks the intro screen's two ways out: its own time-out to scene 1 and SKIP to scene 2, and
 * that a skip wins even when both fall in the same frame. The fixture registers three scenes, and
 * the first one's builder stores the current skipIntro. Each test boots scene 0 and then advances
 * in fixed frames, because loads take effect only as the engine ticks.
 */
#include "game/menus/skipIntro.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

// Calls an action from its Update on one frame, as a button pressed during that frame would.
class PressOnFrame : public Component {
public:
    uint64_t frame = 0;
    std::function<void()> action;

protected:
    void Update() override {
        // Tested for equality, so the action runs on that single frame and not on later ones.
        if (Engine::Current().FrameCount() == frame) action();
    }
};

struct SkipIntroTest : ::testing::Test {
    TempDataFolder folder;
    Engine engine;
    skipIntro* intro = nullptr;

    SkipIntroTest() {
        SceneManager::AddScene("Splash", [this] {
            GameObject* o = GameObject::Create("intro");
            intro = o->AddComponent<skipIntro>();
        });
        SceneManager::AddScene("Loading", [] {});
        SceneManager::AddScene("MainMenu", [] {});
    }

    // Runs until the real time reaches `seconds`.
    void RunUntil(float seconds) {
        while (engine.FrameCount() * kFrame < seconds - kFrame / 2) engine.Tick(kFrame);
    }
    int Scene() const { return SceneManager::GetActiveScene().buildIndex; }
};

TEST_F(SkipIntroTest, StartClearsTheLevelCompleteMarkSoTheMenuOpensAtItsFirstScreen) {
    PlayerPrefs::SetInt("LevelComplete", 1);
    engine.Boot(0);
    engine.Tick(kFrame);
    // The default of -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", -1), 0);
}

TEST_F(SkipIntroTest, TimesOutToIndexOneAfterFourteenSeconds) {
    engine.Boot(0);
    // RunUntil stops half a frame early to absorb rounding: 13.9 s is 695 frames and 14.1 s is
    // 705, five on either side of the 700 that make 14 s.
    RunUntil(13.9f);
    EXPECT_EQ(Scene(), 0);
    RunUntil(14.1f);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(SkipIntroTest, SkipAtFiveSecondsLoadsIndexTwoAndTheTimeOutDiesWithTheScene) {
    engine.Boot(0);
    RunUntil(5.0f);
    ASSERT_TRUE(TypeRegistry::Call(*intro, "SKIP"));
    engine.Tick(kFrame);
    EXPECT_EQ(Scene(), 2);
    // Well past the 14 s mark, where a surviving time-out would have moved to scene 1.
    RunUntil(20.0f);
    EXPECT_EQ(Scene(), 2);
}

TEST_F(SkipIntroTest, SkipInTheFrameTheTimeOutFallsDueStillWins) {
    // First find the frame whose delayed calls run the time-out.
    uint64_t dueFrame = 0;
    {
        engine.Boot(0);
        while (Scene() != 1) engine.Tick(kFrame);
        // A load takes effect one frame after it is asked for, so the time-out ran in the frame
        // before the last.
        dueFrame = engine.FrameCount() - 1;
    }
    ASSERT_GT(dueFrame, 0u);

    // Then, in a fresh run, the skip button is pressed during that frame, before its delayed calls.
    engine.Boot(0);
    engine.Tick(kFrame);
    const uint64_t bootFrame = engine.FrameCount();
    auto* press = GameObject::Create("press")->AddComponent<PressOnFrame>();
    // bootFrame is already the first frame of the new run, hence the minus one: with dueFrame 700
    // and bootFrame 702, the press falls on 1401.
    press->frame = bootFrame + dueFrame - 1;
    press->action = [this] { intro->SKIP(); };
    // Kept across loads because the loop below reads press->frame after every tick, even one that
    // changed the scene.
    GameObject::DontDestroyOnLoad(&press->GetGameObject());
    while (engine.FrameCount() <= press->frame) engine.Tick(kFrame);
    engine.Tick(kFrame);
    EXPECT_EQ(Scene(), 2);
}

}  // namespace
