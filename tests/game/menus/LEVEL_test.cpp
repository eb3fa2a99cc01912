/*
 * Checks what finishing a level does and how the ending scene plays out. The level tests call the
 * controller's LEVEL(), which brings up the LevelComplete object; its component pays the prize,
 * records the level and, two seconds later, shows either the completion screen 4 or the rating
 * prompt 6. The ending tests build their own small scene with two animated figures and run it
 * along its timeline. Button operations go through TypeRegistry by name, and preferences are set
 * before the code that reads them runs.
 */
#include "game/menus/LEVEL.h"

#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/menus/ENdingAnimation.h"
#include "tests/game/LevelFixture.h"
#include "tests/support/AdFixtureResources.h"

using namespace engine;

namespace {

struct CompletionCase {
    const char* sceneName;
    int shownScreen;
};

// Both cases pass the same 4 to the fixture and differ in the scene name alone. That is why the
// recorded level is Completepict2 in both while the screen shown differs.
class LevelCompletionTest : public testsupport::LevelFixture, public ::testing::WithParamInterface<CompletionCase> {
protected:
    LevelCompletionTest() : LevelFixture(4, GetParam().sceneName) {}
};

TEST_P(LevelCompletionTest, PaysThePrizeRecordsTheLevelAndShowsItsScreenTwoSecondsLater) {
    PlayerPrefs::SetInt("Currency", 1000);
    BootLevel();
    controller->LEVEL();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Completepict2"), 1);
    // The prize is 150: 1000 + 150 = 1150.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1150);
    EXPECT_TRUE(log.Has(LogLevel::Info, "1150uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "150"));
    EXPECT_FALSE(ActiveScreen(1));
    // At 0.02 s a step, the first step and these 98 make 1.98 s, just short of the two seconds.
    // The three that follow reach 2.04 s.
    Step(98);
    EXPECT_FALSE(ActiveScreen(GetParam().shownScreen));
    Step(3);
    EXPECT_TRUE(ActiveScreen(GetParam().shownScreen));
    EXPECT_FALSE(ActiveScreen(GetParam().shownScreen == 4 ? 6 : 4));

    // A second activation of the same object pays nothing more.
    GameObject& complete = Find("LevelComplete");
    // LEVEL() can only activate the object again if it is inactive first. The 120 steps outlast
    // the two-second wait, so a late second payment would show as well.
    complete.SetActive(false);
    controller->LEVEL();
    Step(120);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1150);
}

// A balance near the top of the store's range is held at the largest value instead of wrapping.
struct LevelPrizeTest : testsupport::LevelFixture {};

TEST_F(LevelPrizeTest, APrizeOnAFullPurseSaturates) {
    // The balance is 100 below the maximum, so a prize of 150 would overrun it by 50.
    PlayerPrefs::SetInt("Currency", INT32_MAX - 100);
    BootLevel();
    controller->LEVEL();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), INT32_MAX);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LevelCompletionTest,
                         ::testing::Values(CompletionCase{"Level 4", 4}, CompletionCase{"Level 2", 6}));

// The links come from the fixture's product settings.
struct RatingPromptTest : testsupport::LevelFixture {
    testsupport::AdFixtureResources resources;
};

TEST_F(RatingPromptTest, EitherButtonClosesThePromptOntoTheCompletionScreen) {
    // The level is booted afresh for each button because the first one has already closed the
    // prompt. MoreGames comes last, so its link is the last one opened when the loop ends.
    for (const char* button : {"BackBtn", "MoreGames"}) {
        BootLevel();
        controller->LEVEL();
        Step(102);
        ASSERT_TRUE(ActiveScreen(6));
        auto* level = Find("LevelComplete").GetComponent<LEVEL>();
        // Opening the rating link leaves the prompt for the next button to close.
        TypeRegistry::Call(*level, "RateUs");
        EXPECT_EQ(Application::OpenedUrls().back(), "https://store.example/app");
        TypeRegistry::Call(*level, button);
        EXPECT_TRUE(ActiveScreen(4)) << button;
        EXPECT_FALSE(ActiveScreen(6)) << button;
    }
    EXPECT_EQ(Application::OpenedUrls().back(), "https://store.example/dev");
}

TEST_F(RatingPromptTest, WithoutTheLinksNothingOpensAndTheButtonsStillWork) {
    resources.product->RateUsLink.clear();
    resources.product->MoreGamesLink.clear();
    BootLevel();
    controller->LEVEL();
    Step(102);
    ASSERT_TRUE(ActiveScreen(6));
    // This capture hides the fixture's own log, so the warnings checked below come from the two
    // calls that follow.
    LogCapture log;
    auto* level = Find("LevelComplete").GetComponent<LEVEL>();
    TypeRegistry::Call(*level, "RateUs");
    TypeRegistry::Call(*level, "MoreGames");
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "RateUs(): no link is set in the product settings"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "MoreGames(): no link is set in the product settings"));
    EXPECT_TRUE(ActiveScreen(4));
}

struct EndingTest : ::testing::Test {
    testsupport::AdFixtureResources resources;
    engine::TempDataFolder folder;
    Engine engine;
    ENdingAnimation* ending = nullptr;
    Animation* figures[2] = {};

    EndingTest() {
        // Nine empty scenes fill the indices 0 to 8, which puts the ending at 9. Indices 1 and 2
        // must exist because the ending leaves for them.
        for (int i = 0; i < 9; i++) SceneManager::AddScene("Scene" + std::to_string(i), [] {});
        // Runs during Boot, which is how the fixture gets its pointers to the ending and the
        // figures.
        SceneManager::AddScene("Ending", [this] {
            for (int i = 0; i < 2; i++) {
                auto* a = GameObject::Create(i == 0 ? "Player" : "Partner")->AddComponent<Animation>();
                a->clips = {{"Running", 1, true, {}}, {"Idle", 1, true, {}}};
                a->clip = "Running";
                figures[i] = a;
            }
            ending = GameObject::Create("Ending")->AddComponent<ENdingAnimation>();
            ending->player = figures[0];
            ending->partner = figures[1];
        });
        engine.Boot(9);
        engine.Step(1);
    }
    // Runs to t seconds after the ending's first frame.
    void RunTo(float seconds) {
        while (Time::TimeSinceStart() + 0.02f < seconds) engine.Step(1);
    }
};

TEST_F(EndingTest, ClipsChangeOnTheTimelineAndTheMenuFollowsAtFifty) {
    struct Change {
        float at;
        const char* clip;
    } changes[] = {{7.833f, "Idle"}, {15.233f, "Running"}, {15.933f, "Idle"}, {32.433f, "Running"}, {38.433f, "Idle"}};
    // The times must rise, since RunTo only moves forward and stops within a step of its target.
    // The figures alternate between two clips, so a name that differs just before the change
    // proves it has not come early.
    for (const Change& c : changes) {
        RunTo(c.at - 0.03f);
        EXPECT_NE(figures[0]->CurrentClip(), c.clip) << c.at;
        // Each wait ends on a frame boundary, so a change may land up to a frame late per wait.
        RunTo(c.at + 0.12f);
        for (Animation* figure : figures) EXPECT_EQ(figure->CurrentClip(), c.clip) << c.at;
    }
    RunTo(49.95f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 9);
    RunTo(50.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
}

TEST_F(EndingTest, BackAtTenSecondsLoadsTheLoadingSceneAndResetsTheMenuMark) {
    PlayerPrefs::SetInt("LevelComplete", 1);
    RunTo(10);
    TypeRegistry::Call(*ending, "BackBtn");
    // The scene change asked for by the button takes effect in the next step, so the index is read
    // after it.
    engine.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), 0);
}

// The rating button opens the product's store page when one is set, and leaves either way.
TEST_F(EndingTest, RatingOpensTheStorePageOfTheProductSettings) {
    TypeRegistry::Call(*ending, "RateUs");
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://store.example/app"}));

    resources.product->RateUsLink.clear();
    LogCapture log;
    // No step has run since the first call, so the ending scene is still loaded and its component
    // can be called again. The count staying at 1 shows that the second call opened nothing.
    TypeRegistry::Call(*ending, "RateUs");
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "RateUs(): no link is set in the product settings"));
    engine.Step(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
}

}  // namespace
