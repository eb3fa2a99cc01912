/*
 * Settles a finished level: Start stores the completion, pays the prize and hides the play screen,
 * then lvl follows after a delay to show the result. The button handlers afterwards only switch
 * between the rating and completion screens or open links. Everything goes through the scene's
 * PlayerPosition, and the results reach the menu through PlayerPrefs.
 */
#include "game/menus/LEVEL.h"

#include <string>

#include "ads/core/ProductInfo.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Register.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/menus/Coins.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/menus/OpenProductLink.h"
#include "game/gameplay/GameSounds.h"

using namespace engine;

namespace {
const bool registered = [] {
    RegisterComponent<LEVEL>("LEVEL")
        .Operation("lvl", &LEVEL::lvl)
        .Operation("RateUs", &LEVEL::RateUs)
        .Operation("MoreGames", &LEVEL::MoreGames)
        .Operation("BackBtn", &LEVEL::BackBtn);
    return true;
}();

constexpr int kInPlayScreen = 1;
constexpr int kCompletionScreen = 4;
constexpr int kRatingScreen = 6;
// Level scenes start after the splash and the menu: build index n + 2 is level number n.
constexpr int kFirstLevelBuildIndex = 2;

// Looked up anew on each call, so no pointer is kept from one scene to the next. A scene without
// an active PlayerPosition throws here instead of failing on a null pointer later.
PlayerPosition& Controller() {
    PlayerPosition* controller = GameObject::FindObjectOfType<PlayerPosition>();
    if (!controller) throw MissingReferenceError("The scene has no active PlayerPosition");
    return *controller;
}

std::string CompletionKey(int number) { return "Completepict" + std::to_string(number); }

// The completion screen and the rating prompt say what the level paid, on their "Paid" label.
void ShowPaid(PlayerPosition& controller, int prize) {
    // Both screens are labelled because lvl decides only later which one to show. A screen without
    // a "Paid" child, or a child without a Text, is passed over.
    for (const int index : {kCompletionScreen, kRatingScreen}) {
        Transform* paid = controller.Screen(index).GetTransform().Find("Paid");
        if (!paid) continue;
        if (Text* label = paid->GetGameObject().GetComponent<Text>())
            label->text = "+" + std::to_string(prize) + (prize == 1 ? " coin" : " coins");
    }
}
}  // namespace

void LEVEL::Start() {
    // A level already lost is over: a late completion pays nothing and shows nothing.
    if (Controller().Lost()) return;
    const int buildIndex = SceneManager::GetActiveScene().buildIndex;
    // MainMenu::Start reads this flag to open the level selection instead of the first screen;
    // MainMenu::desiredScreens clears it.
    PlayerPrefs::SetInt("LevelComplete", 1);
    // Build index 5, for example, writes "Completepict3", which makes the menu unlock the button
    // at index 4.
    PlayerPrefs::SetInt(CompletionKey(buildIndex - kFirstLevelBuildIndex), 1);
    PlayerPosition& controller = Controller();
    controller.MarkCompleted();
    controller.SetScreenActive(kInPlayScreen, false);
    Invoke("lvl", 2);
    // Add stops at the 32-bit limit, so a prize on a nearly full balance cannot turn it negative.
    const int balance = coins::Add(PlayerPrefs::GetInt("Currency"), PlayerPosition::TotalPrize);
    PlayerPrefs::SetInt("Currency", balance);
    // The labels are filled before the delayed lvl call shows either screen.
    ShowPaid(controller, PlayerPosition::TotalPrize);
    GameSounds::Interface(GameSounds::kComplete);
    Log::Info(std::to_string(balance) + "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu");
    Log::Info(std::to_string(PlayerPosition::TotalPrize));
    Log::Info(std::to_string(PlayerPrefs::GetInt(CompletionKey(buildIndex - 1))));
}

void LEVEL::lvl() {
    const std::string name = SceneManager::GetActiveScene().name;
    // The whole name has to match, so a scene called "Level 10" gets the completion screen.
    const bool ratingLevel = name == "Level 1" || name == "Level 2" || name == "Level 3";
    Controller().SetScreenActive(ratingLevel ? kRatingScreen : kCompletionScreen, true);
    GameSounds::Interface(GameSounds::kCoin);  // the prize, shown on that screen
}

void LEVEL::RateUs() { OpenProductLink(ProductInfo::ClsLinks::RateUs(), "RateUs"); }

void LEVEL::MoreGames() {
    OpenProductLink(ProductInfo::ClsLinks::MoreGames(), "MoreGames");
    PlayerPosition& controller = Controller();
    controller.SetScreenActive(kCompletionScreen, true);
    controller.SetScreenActive(kRatingScreen, false);
}

// Leaves the same pair of screen states as MoreGames, so both ways out of the rating prompt end on
// the completion screen.
void LEVEL::BackBtn() {
    PlayerPosition& controller = Controller();
    controller.SetScreenActive(kRatingScreen, false);
    controller.SetScreenActive(kCompletionScreen, true);
}
