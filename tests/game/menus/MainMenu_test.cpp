/*
 * Plays the main menu through its buttons, or by calling it directly, and checks both what is
 * shown and what is stored in PlayerPrefs. A test stores the progress it needs first and then
 * boots the menu scene, which reads those values as it opens. From there, clicks and ticks take
 * turns, since parts of the display and the loading bar move on only when a frame runs. Screen
 * changes pass through the loading screen, and a loading step number decides which screen or level
 * follows it.
 */
#include "game/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/game/menus/MenuScene.h"
#include "tests/support/AdFixtureResources.h"

using namespace engine;
using menutest::MenuScene;

namespace {

constexpr float kFrame = 0.02f;

// Members are built in this order and destroyed in reverse, so the data folder and the log capture
// are there before the engine starts and outlast it.
struct MainMenuTest : ::testing::Test {
    TempDataFolder folder;
    LogCapture log;
    Engine engine;
    MenuScene scene;

    // This only registers the scenes. The menu and music pointers in `scene` stay null until Open
    // boots the menu and its builder fills them in.
    MainMenuTest() { menutest::AddBuildList(scene); }

    // Boots the menu scene; its first frame has run when this returns.
    void Open() {
        // A test may open the menu more than once. Each boot builds a new menu and repoints
        // `scene`, so pointers taken from an earlier one must not be kept, while stored
        // preferences carry through the boot.
        engine.Boot(menutest::kMenuIndex);
        engine.Tick(kFrame);
    }
    MainMenu& Menu() { return *scene.menu; }
    static void Click(const std::string& name) { MenuScene::Click(name); }
    static bool Shown(const std::string& name) { return MenuScene::Named(name).ActiveSelf(); }
    // Frames until the active screen is `screen` (or the scene changed), at most `limit`.
    int FramesUntilScreen(int screen, int limit = 400) {
        // The tick comes before the check, so the count includes the frame in which the screen
        // appears. The result is -1 when the limit runs out.
        for (int frames = 1; frames <= limit; frames++) {
            engine.Tick(kFrame);
            if (scene.ActiveScreen() == screen) return frames;
        }
        return -1;
    }
};

TEST_F(MainMenuTest, FreshStartOpensTheFirstScreenWithCharacterZeroOwned) {
    Open();
    EXPECT_EQ(scene.ActiveScreen(), 0);
    EXPECT_EQ(Menu().isLoading, 0);
    EXPECT_EQ(Menu().total, 0);
    EXPECT_EQ(Menu().totalPrice->text, "0");
    EXPECT_EQ(Menu().price->text, "0");
    // The scene is built with Left, Coins, Buy and RewardOffer visible and Next hidden, so the
    // menu has to switch all of these itself to pass.
    for (const char* hidden : {"Left", "Coins", "Buy", "RewardOffer", "Lock0"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    for (const char* shown : {"Right", "Next", "King0", "Card0"}) EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
    for (int i = 0; i < menutest::kLevelButtons; i++)
        EXPECT_FALSE(Menu().lvls[i]->GetTransform().GetChild(0).GetGameObject().ActiveSelf()) << i;
    EXPECT_TRUE(log.Has(LogLevel::Info, "0")) << "each completion value read is logged";
}

TEST_F(MainMenuTest, AfterALevelItOpensAtLevelSelectionAndClearsTheMark) {
    PlayerPrefs::SetInt("LevelComplete", 1);
    Open();
    EXPECT_EQ(scene.ActiveScreen(), MainMenu::LevelScreen);
    EXPECT_EQ(Menu().isLoading, 2);
    // The default of -1 tells a stored 0 from a key that was never written or was deleted.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", -1), 0);
}

TEST_F(MainMenuTest, ShopOffersTheBuyButtonOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        int balance;
        bool buy, reward, lock2;
    };
    // Character 2 costs 2 × 1000 = 2000. A balance of 1500 falls short and brings the reward
    // offer, while exactly 2000 is enough and brings the buy button with the lock.
    for (const Case c : {Case{1500, false, true, false}, Case{2000, true, false, true}}) {
        SCOPED_TRACE(c.balance);
        PlayerPrefs::SetInt("Currency", c.balance);
        Open();
        Click("Right");
        Click("Right");
        engine.Tick(kFrame);
        EXPECT_EQ(Menu().change, 2);
        EXPECT_EQ(Menu().price->text, "2000");
        EXPECT_EQ(Shown("Buy"), c.buy);
        EXPECT_EQ(Shown("RewardOffer"), c.reward);
        EXPECT_EQ(Shown("Lock2"), c.lock2);
        EXPECT_TRUE(Shown("Coins"));
        EXPECT_TRUE(Shown("Left"));
        EXPECT_FALSE(Shown("Next"));
        EXPECT_TRUE(Shown("King2") && Shown("Card2") && !Shown("King1") && !Shown("Card0"));
    }

    // This continues from the last case, where the balance is 2000, so paying leaves 0. The
    // purchase is stored as the character's own index, here 2, and not as a plain 1.
    Click("Buy");
    engine.Tick(kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Bought2"), 2);
    EXPECT_EQ(Menu().totalPrice->text, "0");
    for (const char* hidden : {"Buy", "Coins", "RewardOffer", "Lock2"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("Next"));
}

TEST_F(MainMenuTest, StrayShopCallsAreRefusedAndChangeNothing) {
    PlayerPrefs::SetInt("Currency", 1500);
    Open();
    // The shop is called directly here because a click on a hidden button does nothing and would
    // never reach the refusal.
    Menu().LEFT();
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "LEFT()"));
    EXPECT_EQ(Menu().change, 0);
    EXPECT_EQ(Menu().itemsPrice, 0);

    Menu().RIGHT();
    Menu().RIGHT();
    Menu().BUY();  // 2000 with 1500 coins
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "BUY()"));
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1500);
    EXPECT_FALSE(PlayerPrefs::HasKey("Bought2"));

    // The last character hides the right arrow; a stray call stays on it.
    while (Menu().change < menutest::kCharacters - 1) Menu().RIGHT();
    // The arrows are updated in the frame, not in the call, so a tick has to pass before looking
    // at them.
    engine.Tick(kFrame);
    EXPECT_FALSE(Shown("Right"));
    Menu().RIGHT();
    EXPECT_EQ(Menu().change, menutest::kCharacters - 1);
    EXPECT_EQ(Menu().itemsPrice, 1000 * (menutest::kCharacters - 1));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "RIGHT()"));
    engine.Tick(kFrame);
    // A refused call is worth a warning but not an error, and the display must cope with the last
    // character.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // An owned character is not charged again.
    PlayerPrefs::SetInt("Currency", 9000);
    PlayerPrefs::SetInt("Bought4", 4);
    // 9000 would cover the price of 4000, so only the ownership check can keep the balance whole.
    // The key was written just before, so ownership has to be read at the time of the call.
    Menu().BUY();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 9000);
}

// The counts are exact, so any change in how the bar fills shows up here. The extra 0.01 of fill
// costs two more frames.
TEST_F(MainMenuTest, TheBarTakes136FramesTo095And138To096) {
    struct Case {
        int step;
        int target;
        int frames;
    };
    // Step 0 leads back to the first screen at 0.96; steps 1 and 2 to their screens at 0.95.
    for (const Case c : {Case{0, 0, 138}, Case{1, 2, 136}, Case{2, 1, 136}}) {
        SCOPED_TRACE(c.step);
        Open();
        // Setting the step by hand and showing the loading screen stands in for the buttons that
        // normally do both.
        Menu().isLoading = c.step;
        Menu().desiredScreens(MainMenu::LoadingScreen);
        EXPECT_EQ(FramesUntilScreen(c.target), c.frames);
        EXPECT_EQ(Menu().loadingBar->FillAmount(), 0) << "emptied on reaching a screen";
    }
}

TEST_F(MainMenuTest, ThePlayerWalksFromTheFirstScreenToTheChosenLevel) {
    PlayerPrefs::SetInt("Bought3", 3);
    PlayerPrefs::SetInt("Completepict1", 1);
    Open();
    Click("Start");
    EXPECT_EQ(FramesUntilScreen(MainMenu::CharacterScreen), 136);

    for (int i = 0; i < 3; i++) Click("Right");
    // Next starts hidden and appears once an owned character is shown. Without this frame the
    // click below would be ignored.
    engine.Tick(kFrame);
    Click("Next");  // character 3 is owned
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedKing", -1), 3);
    EXPECT_EQ(FramesUntilScreen(MainMenu::LevelScreen), 136);

    Click("LevelButton3");  // still locked: only level 1 is complete
    EXPECT_FALSE(Shown("Play"));
    // Completing level 1 unlocks button 2. The stored value is a build index, not a level number:
    // the menu stands at 2, so level 2 is 2 + 2 = 4.
    Click("LevelButton2");
    EXPECT_EQ(PlayerPrefs::GetInt("LvlChange"), 4);
    EXPECT_EQ(Menu().level, 4);
    EXPECT_TRUE(log.Has(LogLevel::Info, "4hhhhhhhhhhhhhhhhhhhhhhhhhhhhh"));
    ASSERT_TRUE(Shown("Play"));
    Click("Play");
    // Counted by hand, because this load ends in another scene and not on a menu screen. After 136
    // frames the menu must still be the active scene.
    for (int frames = 0; frames < 136; frames++) engine.Tick(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, menutest::kMenuIndex);
    engine.Tick(kFrame);  // the load asked for at 0.95 takes effect
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level 2");
}

TEST_F(MainMenuTest, MovingOnStoresTheShownCharacterOnlyWhenOwned) {
    PlayerPrefs::SetInt("Bought3", 3);
    // Each pair is the character shown and the one stored: 3 is owned and kept, 4 is not owned and
    // falls back to 0, and 0 needs no purchase.
    for (const auto& [shown, selected] : {std::pair{3, 3}, std::pair{4, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(shown);
        Open();
        for (int i = 0; i < shown; i++) Menu().RIGHT();
        // The impossible value is written after opening, so a 0 found later must come from
        // NextScreen itself.
        PlayerPrefs::SetInt("SelectedKing", -1);
        Menu().NextScreen();
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedKing"), selected);
        EXPECT_EQ(Menu().isLoading, 1);
    }
}

TEST_F(MainMenuTest, CompletedLevelsAreMarkedAndUnlockTheNext) {
    PlayerPrefs::SetInt("Completepict2", 1);
    PlayerPrefs::SetInt("Completepict6", 1);  // the last button: nothing after it to unlock
    Open();
    auto button = [&](int i) { return Menu().lvls[i]->GetComponent<Button>(); };
    auto mark = [&](int i) { return Menu().lvls[i]->GetTransform().GetChild(0).GetGameObject().ActiveSelf(); };
    // A completed level gets its mark and can no longer be played: its button is off and its image
    // hidden.
    for (int i : {2, 6}) {
        EXPECT_TRUE(mark(i)) << i;
        EXPECT_FALSE(button(i)->interactable) << i;
        EXPECT_FALSE(Menu().lvls[i]->GetComponent<Image>()->Enabled()) << i;
    }
    // Completing level 2 opens only the level right after it. Level 4 stays locked because level 3
    // is not complete.
    EXPECT_TRUE(button(3)->interactable);
    EXPECT_FALSE(button(4)->interactable);
    EXPECT_FALSE(mark(3));
    EXPECT_TRUE(log.Has(LogLevel::Info, "1"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MainMenuTest, LevelPagesSlideTowardTheirAnchors) {
    Open();
    Click("PageRight");
    EXPECT_TRUE(Shown("PageLeft"));
    EXPECT_FALSE(Shown("PageRight"));
    engine.Tick(kFrame);
    // factor 3 × 0.02 = 0.06 of the way per frame
    const float factor = 3 * kFrame;
    // One frame moves the second page from 1000 to 940 and the first from 0 to -60.
    EXPECT_FLOAT_EQ(Menu().level456->GetTransform().Position().x, 1000 + (0 - 1000) * factor);
    EXPECT_FLOAT_EQ(Menu().level123->GetTransform().Position().x, 0 + (-1000 - 0) * factor);
    engine.Step(300);
    // Each frame covers a share of the distance left, so the page closes in on its anchor without
    // having to land on it exactly; hence the tolerance.
    EXPECT_NEAR(Menu().level456->GetTransform().Position().x, 0, 0.01f);
    EXPECT_NEAR(Menu().level123->GetTransform().Position().x, -1000, 0.01f);

    Click("PageLeft");
    engine.Step(300);
    EXPECT_NEAR(Menu().level456->GetTransform().Position().x, 1000, 0.01f);
    EXPECT_NEAR(Menu().level123->GetTransform().Position().x, 0, 0.01f);
    EXPECT_TRUE(Shown("PageRight"));
    EXPECT_FALSE(Shown("PageLeft"));
}

// Uses no fixture, because each case needs its own data folder, engine and menu, created and
// destroyed inside the loop.
TEST(MainMenuPages, BackFromALevelTheSelectionOpensAtThePageOfTheLevelToPlayNext) {
    struct Case {
        int wonUpTo;       // levels 1 to this one won
        int played;        // the level just played
        bool fromLevel;    // back from a level, or a fresh start
        bool secondPage;
    };
    // The page follows the level after the one played, not the furthest one won. With 3 won and 3
    // played, level 4 is next and lies on the second page; with 6 won but 2 played, level 3 is
    // next and lies on the first. An unwon level 1 stays on the first page, and so does a fresh
    // start despite its progress.
    const Case cases[] = {{0, 1, true, false}, {3, 3, true, true}, {4, 4, true, true},
                          {6, 2, true, false}, {6, 5, true, true}, {3, 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("won up to " + std::to_string(c.wonUpTo) + ", played " + std::to_string(c.played));
        TempDataFolder data;
        Engine run;
        MenuScene menu;
        menutest::AddBuildList(menu);
        for (int level = 1; level <= c.wonUpTo; level++) PlayerPrefs::SetInt("Completepict" + std::to_string(level), 1);
        PlayerPrefs::SetInt("LvlChange", menutest::kMenuIndex + c.played);
        PlayerPrefs::SetInt("LevelComplete", c.fromLevel ? 1 : 0);
        run.Boot(menutest::kMenuIndex);
        run.Tick(kFrame);
        // Read after a single frame: a page that was still sliding would only have reached 940 by
        // now.
        const float x456 = menu.menu->level456->GetTransform().Position().x;
        EXPECT_NEAR(x456, c.secondPage ? 0 : 1000, 0.01f) << "the second page stands in front at once, or aside";
        EXPECT_NEAR(menu.menu->level123->GetTransform().Position().x, c.secondPage ? -1000 : 0, 0.01f);
        EXPECT_EQ(MenuScene::Named("PageLeft").ActiveSelf(), c.secondPage);
        EXPECT_EQ(MenuScene::Named("PageRight").ActiveSelf(), !c.secondPage);
    }
}

TEST_F(MainMenuTest, SoundAndMusicSwitchesWriteTheirKeys) {
    Open();
    AudioSource& music = *scene.music;
    // Each switch is named after the state it shows, so clicking SoundOn turns the sound off and
    // reveals SoundOff, which lies ready to turn it on again.
    Click("SoundOn");
    EXPECT_TRUE(Shown("SoundOff"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound", -1), 0);
    EXPECT_FALSE(AudioListener::SoundOn()) << "effects are silent in every scene from now on";
    EXPECT_TRUE(AudioListener::MusicOn());
    Click("SoundOff");
    EXPECT_FALSE(Shown("SoundOff"));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
    EXPECT_TRUE(AudioListener::SoundOn());

    // The music must be playing first, or the check that the switch stops it would prove nothing.
    ASSERT_TRUE(music.IsPlaying());
    Click("MusicOn");
    EXPECT_TRUE(Shown("MusicOff"));
    EXPECT_FALSE(music.Enabled());
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(AudioListener::MusicOn()) << "the levels' music too";
    EXPECT_TRUE(AudioListener::SoundOn());
    Click("MusicOff");
    EXPECT_FALSE(Shown("MusicOff"));
    EXPECT_TRUE(music.Enabled());
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 1);
    EXPECT_TRUE(AudioListener::MusicOn());
}

TEST_F(MainMenuTest, LinksOpenTheProductSettingsPages) {
    testsupport::AdFixtureResources resources;
    Open();
    Click("MoreGamesButton");
    Click("RateUsButton");
    Click("PrivacyButton");
    // Cleared after the menu has opened, so the link must be looked up at each click. The fourth
    // click then adds no address to the list and leaves only a warning.
    resources.product->RateUsLink.clear();
    Click("RateUsButton");  // no link set: nothing opens
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://store.example/dev",
                                                                   "https://store.example/app",
                                                                   "https://example.org/privacy"}));
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "RateUs()"));
    EXPECT_EQ(scene.ActiveScreen(), 0);
}

TEST_F(MainMenuTest, QuitClearsTheLevelMarkAndQuits) {
    PlayerPrefs::SetInt("LevelComplete", 1);
    Open();
    // Opening the menu has already cleared the mark, so it is set again; otherwise the 0 below
    // would not show that quitting clears it.
    PlayerPrefs::SetInt("LevelComplete", 1);
    Click("QuitButton");
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", -1), 0);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenuTest, ABadScreenIndexIsReportedAndChangesNothing) {
    Open();
    Menu().desiredScreens(1);
    // The eight screens are numbered 0 to 7, so 8 is the first index out of range. The check has
    // to come before any screen is hidden, or screen 1 would not stay up.
    EXPECT_THROW(Menu().desiredScreens(8), DesignerValueError);
    EXPECT_EQ(scene.ActiveScreen(), 1);
}

}  // namespace
