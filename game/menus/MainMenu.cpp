/*
 * Runs the menu's screens, character shop, level pages and sound switches. Start picks the opening
 * screen from "LevelComplete" and marks finished levels. Button operations mostly change small
 * state fields (isLoading, change, screenlerp), which Update turns into bar progress, visible
 * buttons and page movement every frame. Balance, ownership and the chosen level live in
 * PlayerPrefs, which is also how level scenes report back.
 */
#include "game/menus/MainMenu.h"

#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/ProductInfo.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DesignerList.h"
#include "game/menus/Coins.h"
#include "game/menus/OpenProductLink.h"
#include "game/gameplay/GameSounds.h"

using engine::PlayerPrefs;

namespace {
const bool registered = [] {
    engine::RegisterComponent<MainMenu>("MainMenu")
        .Field("myScreens", &MainMenu::myScreens)
        .Field("characters", &MainMenu::characters)
        .Field("items", &MainMenu::items)
        .Field("lockpng", &MainMenu::lockpng)
        .Field("lvls", &MainMenu::lvls)
        .Field("soundBtn", &MainMenu::soundBtn)
        .Field("musicBtn", &MainMenu::musicBtn)
        .Field("rightBtn", &MainMenu::rightBtn)
        .Field("leftBtn", &MainMenu::leftBtn)
        .Field("buyBtn", &MainMenu::buyBtn)
        .Field("RewbuyBtn", &MainMenu::RewbuyBtn)
        .Field("coins", &MainMenu::coins)
        .Field("playbtn", &MainMenu::playbtn)
        .Field("nextBtn", &MainMenu::nextBtn)
        .Field("loadingBar", &MainMenu::loadingBar)
        .Field("screenlerp", &MainMenu::screenlerp)
        .Field("isLoading", &MainMenu::isLoading)
        .Field("change", &MainMenu::change)
        .Field("price", &MainMenu::price)
        .Field("totalPrice", &MainMenu::totalPrice)
        .Field("itemsPrice", &MainMenu::itemsPrice)
        .Field("total", &MainMenu::total)
        .Field("level", &MainMenu::level)
        .Field("RewardPanel", &MainMenu::RewardPanel)
        .Field("level123", &MainMenu::level123)
        .Field("level456", &MainMenu::level456)
        .Field("leftref", &MainMenu::leftref)
        .Field("midref", &MainMenu::midref)
        .Field("rightref", &MainMenu::rightref)
        .Field("leftlvl", &MainMenu::leftlvl)
        .Field("rightlvl", &MainMenu::rightlvl)
        .Operation("LEFT", &MainMenu::LEFT)
        .Operation("RIGHT", &MainMenu::RIGHT)
        .Operation("Rightlvel", &MainMenu::Rightlvel)
        .Operation("Leftlvel", &MainMenu::Leftlvel)
        .Operation("LevelSelection", &MainMenu::LevelSelection)
        .Operation("NextScreen", &MainMenu::NextScreen)
        .Operation("PreviosScreen", &MainMenu::PreviosScreen)
        .Operation("desiredScreens", &MainMenu::desiredScreens)
        .Operation("BUY", &MainMenu::BUY)
        .Operation("SOUNDOFF", &MainMenu::SOUNDOFF)
        .Operation("SOUNDON", &MainMenu::SOUNDON)
        .Operation("MUSICOFF", &MainMenu::MUSICOFF)
        .Operation("MUSICON", &MainMenu::MUSICON)
        .Operation("Quit", &MainMenu::Quit)
        .Operation("MoreGames", &MainMenu::MoreGames)
        .Operation("RateUs", &MainMenu::RateUs)
        .Operation("PrivacyPolicy", &MainMenu::PrivacyPolicy)
        .Operation("RewardCoins", &MainMenu::RewardCoins)
        .Operation("Rewardpanel", &MainMenu::Rewardpanel)
        .Operation("OncompleteAd", &MainMenu::OncompleteAd)
        .Operation("OnFailedAd", &MainMenu::OnFailedAd)
        .Operation("OnSkipAd", &MainMenu::OnSkipAd);
    return true;
}();

// The step is per frame, not per second: from empty, 0.95 takes about 136 frames and 0.96 about
// 138.
constexpr float kBarStep = 0.007f;             // fill added per frame while loading
constexpr float kBarToFirstScreen = 0.96f;     // the first screen waits a little longer
constexpr float kBarToOtherTargets = 0.95f;
constexpr float kPageSpeed = 3.0f;             // interpolation factor per second of scaled time

// The value stored under this key is the character's own index, not a 1. Character 0 therefore
// counts as owned with nothing stored, since a missing key reads 0.
std::string BoughtKey(int index) { return "Bought" + std::to_string(index); }
std::string CompletepictKey(int index) { return "Completepict" + std::to_string(index); }

void Show(const engine::Ref<engine::GameObject>& object, bool shown) { object->SetActive(shown); }

// The page moves toward the anchor by the clamped factor, in float as the bar and pages must.
void MoveToward(const engine::Ref<engine::GameObject>& page, const engine::Ref<engine::GameObject>& anchor,
                float factor) {
    engine::Transform& t = page->GetTransform();
    const engine::Vector3 from = t.Position();
    const engine::Vector3 to = anchor->GetTransform().Position();
    // Covers a share of the remaining distance, so the page slows as it nears the anchor: a factor
    // of 0.05 moves it 5 percent of what is left.
    t.SetPosition(from + (to - from) * factor);
}
}  // namespace

void MainMenu::Awake() { engine::QualitySettings::SetQualityLevel(0); }

void MainMenu::Start() {
    // Page movement uses scaled time, so a scale of 0 left by an earlier scene would freeze it.
    engine::Time::SetTimeScale(1);
    screenlerp = 0;
    itemsPrice = 0;
    change = 0;
    total = PlayerPrefs::GetInt("Currency");
    ShowSelectedKing();
    // Has to be read before desiredScreens, which sets the key back to 0; the copy is needed again
    // at the end of Start.
    const bool backFromLevel = PlayerPrefs::GetInt("LevelComplete") == 1;
    if (backFromLevel) {
        isLoading = 2;
        desiredScreens(LevelScreen);
    } else {
        isLoading = 0;
        desiredScreens(FirstScreen);
    }
    const int buttons = static_cast<int>(lvls.size());
    // The rising order matters. With levels 1 and 2 both complete, step 1 enables button 2, then
    // step 2 disables it again and enables button 3. Counting down would leave finished level 2
    // clickable.
    for (int i = 0; i < buttons; i++) {
        const int completed = PlayerPrefs::GetInt(CompletepictKey(i));
        if (completed == 1) {
            engine::GameObject& button = *lvls[i];
            engine::Ref<engine::Image>(button.GetComponent<engine::Image>())->SetEnabled(false);
            engine::Ref<engine::Button>(button.GetComponent<engine::Button>())->interactable = false;
            // The first child is the mark of a finished level, so the order of children under each
            // button has to be kept.
            button.GetTransform().GetChild(0).GetGameObject().SetActive(true);
            if (i + 1 < buttons)
                engine::Ref<engine::Button>(lvls[i + 1]->GetComponent<engine::Button>())->interactable = true;
        }
        engine::Log::Info(std::to_string(completed));
    }
    // Called after screenlerp was set to 0 above, because it may set it to 2 through Rightlvel.
    if (backFromLevel) OpenPageOfNextLevel();
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

// Finds the lowest unfinished level from index 1 up and, if its button sits on the second page,
// opens that page. When every level is finished it goes by the one last chosen.
void MainMenu::OpenPageOfNextLevel() {
    const int buttons = static_cast<int>(lvls.size());
    // Undoes the sum made in LevelSelection: with a menu scene index of 1, a stored 4 gives back
    // 3.
    int next = PlayerPrefs::GetInt("LvlChange") - GetGameObject().SceneIndex();
    for (int i = 1; i < buttons; i++)
        if (PlayerPrefs::GetInt(CompletepictKey(i)) != 1) {
            next = i;
            break;
        }
    // An index without a button or an unset reference leaves the pages as the scene placed them.
    if (next < 1 || next >= buttons || !lvls[next] || !level456 || !level123 || !leftref || !midref) return;
    // A button that is not under level456 needs no change of page.
    if (!lvls[next]->GetTransform().IsChildOf(level456->GetTransform())) return;
    // The second page stands in front at once, as the arrow would leave it.
    Rightlvel();
    // With both pages already on the anchors that screenlerp 2 aims at, UpdateLevelPages has no
    // distance left to cover and no slide is seen.
    level123->GetTransform().SetPosition(leftref->GetTransform().Position());
    level456->GetTransform().SetPosition(midref->GetTransform().Position());
}

void MainMenu::Update() {
    price->text = std::to_string(itemsPrice);
    // Read from the store each frame, so a purchase or reward shows without the code that made it
    // touching the label.
    totalPrice->text = std::to_string(PlayerPrefs::GetInt("Currency"));
    UpdateLoading();
    UpdateCharacterButtons();
    UpdateLevelPages();
    UpdateLooks();
}

// Changes the bar as well as testing it. Callers put it last in their conditions, so that
// short-circuiting lets the bar grow once a frame at most, and only for the current isLoading
// value.
bool MainMenu::GrowBar(float threshold) {
    loadingBar->SetFillAmount(loadingBar->FillAmount() + kBarStep);
    return loadingBar->FillAmount() >= threshold;
}

// isLoading names the target of the wait: 0 the first screen, 1 the characters, 2 the levels, 3
// the chosen level scene. It is not changed in here, so at most one branch runs in a frame.
void MainMenu::UpdateLoading() {
    if (!ListElement(myScreens, LoadingScreen, "myScreens")->ActiveInHierarchy()) return;
    if (PlayerPrefs::GetInt("LevelComplete") == 0 && isLoading == 0 && GrowBar(kBarToFirstScreen)) {
        desiredScreens(FirstScreen);
        // Emptied here so that the next wait starts from nothing; otherwise it would pass its
        // threshold on the first frame.
        loadingBar->SetFillAmount(0);
    }
    if (isLoading == 1 && GrowBar(kBarToOtherTargets)) {
        desiredScreens(CharacterScreen);
        loadingBar->SetFillAmount(0);
    }
    if (isLoading == 2 && GrowBar(kBarToOtherTargets)) {
        desiredScreens(LevelScreen);
        loadingBar->SetFillAmount(0);
    }
    if (isLoading == 3 && GrowBar(kBarToOtherTargets)) {
        // The bar stays full: the level replaces the menu on the next frame.
        engine::SceneManager::LoadScene(PlayerPrefs::GetInt("LvlChange"));
    }
}

// Works in two passes: the first sets the buttons by position and balance, the second overrides
// them for an owned character. Both run in the same frame, so the states in between are not drawn.
void MainMenu::UpdateCharacterButtons() {
    if (change == 0) {
        Show(leftBtn, false);
        Show(rightBtn, true);
        Show(coins, false);
        Show(buyBtn, false);
        Show(ListElement(lockpng, 0, "lockpng"), false);
        Show(nextBtn, true);
        Show(RewbuyBtn, false);
    } else if (change > 0) {
        total = PlayerPrefs::GetInt("Currency");
        // A balance equal to the price is enough, matching the test in BUY.
        if (total < itemsPrice) {
            Show(buyBtn, false);
            Show(RewbuyBtn, true);
        } else {
            Show(buyBtn, true);
            Show(ListElement(lockpng, change, "lockpng"), true);
        }
        Show(coins, true);
        Show(leftBtn, true);
        // With three items the right arrow goes at change 2, the last index.
        Show(rightBtn, change != static_cast<int>(items.size()) - 1);
        Show(nextBtn, false);
        // An owned character's lock goes; for one not owned the key reads 0, which hides lock 0.
        Show(ListElement(lockpng, PlayerPrefs::GetInt(BoughtKey(change)), "lockpng"), false);
    }
    // Has to stay last, because the branch above may just have shown the buy or reward button for
    // a character that is already owned. With "Bought2" at 2, character 2 ends up with neither and
    // with the next button back.
    if (PlayerPrefs::GetInt(BoughtKey(change)) == change) {
        Show(buyBtn, false);
        Show(coins, false);
        Show(nextBtn, true);
        Show(RewbuyBtn, false);
    }
}

void MainMenu::UpdateLevelPages() {
    // The clamp keeps a long frame from overshooting: 0.1 s gives 0.3, while 0.5 s would give 1.5
    // and is held at 1, landing on the anchor.
    const float factor = engine::math::Clamp01(kPageSpeed * engine::Time::DeltaTime());
    // Any other value, such as the 0 from Start, leaves the pages where they are.
    if (screenlerp == 2) {
        MoveToward(level123, leftref, factor);
        MoveToward(level456, midref, factor);
    } else if (screenlerp == 1) {
        MoveToward(level456, rightref, factor);
        MoveToward(level123, midref, factor);
    }
}

// Shows one character with its item and hides the others. The loop runs over items, so characters
// needs at least as many entries.
void MainMenu::ShowCharacter(int index) {
    for (int i = 0; i < static_cast<int>(items.size()); i++) {
        Show(ListElement(characters, i, "characters"), i == index);
        Show(items[i], i == index);
    }
}

void MainMenu::RIGHT() {
    // The arrow is hidden on the last character; a stray call must not index past the lists.
    if (change >= static_cast<int>(items.size()) - 1) {
        engine::Log::Warning("RIGHT(): character " + std::to_string(change) + " is the last one");
        return;
    }
    // Price and index move together here and in LEFT. As Start sets both to 0, itemsPrice stays at
    // change times CharacterPriceStep, which BUY relies on.
    itemsPrice += CharacterPriceStep;
    change += 1;
    ShowCharacter(change);
}

void MainMenu::LEFT() {
    if (change <= 0) {
        engine::Log::Warning("LEFT(): character " + std::to_string(change) + " is the first one");
        return;
    }
    itemsPrice -= CharacterPriceStep;
    change -= 1;
    ShowCharacter(change);
}

void MainMenu::BUY() {
    // The buy button is offered only for a character not owned whose price the balance covers;
    // a stray call must neither charge twice nor take the balance below zero.
    const int balance = PlayerPrefs::GetInt("Currency");
    // Also refuses character 0, whose missing key reads 0 and so equals its index.
    if (PlayerPrefs::GetInt(BoughtKey(change)) == change) {
        engine::Log::Warning("BUY(): character " + std::to_string(change) + " is already owned");
        return;
    }
    if (balance < itemsPrice) {
        engine::Log::Warning("BUY(): a balance of " + std::to_string(balance) + " does not cover the price of " +
                             std::to_string(itemsPrice));
        return;
    }
    // Stores the index because the ownership tests compare the value with change; a plain 1 would
    // mark only character 1 as owned.
    PlayerPrefs::SetInt(BoughtKey(change), change);
    // The check above guarantees that this is not negative. The buttons need no update here:
    // UpdateCharacterButtons sees the new ownership on its next run.
    PlayerPrefs::SetInt("Currency", balance - itemsPrice);
    GameSounds::Interface(GameSounds::kCoin);
}

void MainMenu::NextScreen() {
    // Only selects the next target; the bar does not move until the loading screen is active.
    isLoading += 1;
    // An owned character stores its own index, while one not owned reads 0 and falls back to
    // character 0.
    PlayerPrefs::SetInt("SelectedKing", PlayerPrefs::GetInt(BoughtKey(change)));
}

void MainMenu::PreviosScreen() {
    // LevelSelection shows this button again, so after going back a level has to be picked anew.
    Show(playbtn, false);
    isLoading -= 1;
}

void MainMenu::desiredScreens(int val) {
    // Called for its check alone, before anything is stored or hidden, since myScreens[val] is
    // indexed directly below.
    ListElement(myScreens, val, "myScreens");
    // Any change of screen uses up the completion flag, so a later menu start opens the level
    // selection only after another level has been completed.
    PlayerPrefs::SetInt("LevelComplete", 0);
    for (int i = 0; i < static_cast<int>(myScreens.size()); i++)
        if (i != val) Show(myScreens[i], false);
    Show(myScreens[val], true);
}

// Takes a number relative to the menu's own scene index and stores the absolute build index: 3 in
// a menu at index 1 gives 4. Nothing is loaded yet; UpdateLoading does that once isLoading is 3
// and the bar is full.
void MainMenu::LevelSelection(int nextLevel) {
    level = nextLevel + GetGameObject().SceneIndex();
    PlayerPrefs::SetInt("LvlChange", level);
    engine::Log::Info(std::to_string(level) + "hhhhhhhhhhhhhhhhhhhhhhhhhhhhh");
    Show(playbtn, true);
}

void MainMenu::Rightlvel() {
    // Sets only the direction; UpdateLevelPages does the sliding over the following frames. The
    // arrows swap at once, so just one of them is offered.
    screenlerp = 2;
    Show(leftlvl, true);
    Show(rightlvl, false);
}

void MainMenu::Leftlvel() {
    screenlerp = 1;
    Show(leftlvl, false);
    Show(rightlvl, true);
}

void MainMenu::SOUNDOFF() {
    engine::AudioListener::SetSoundOn(false);  // in every scene from now on
    // This object is visible while the sound is off, and SOUNDON hides it; musicBtn follows the
    // same rule for the music.
    Show(soundBtn, true);
    PlayerPrefs::SetInt("Sound", 0);
}

void MainMenu::SOUNDON() {
    engine::AudioListener::SetSoundOn(true);  // in every scene from now on
    Show(soundBtn, false);
    PlayerPrefs::SetInt("Sound", 1);
}

void MainMenu::MUSICOFF() {
    engine::AudioListener::SetMusicOn(false);  // in every scene from now on
    Show(musicBtn, true);
    // Besides the global switch, the source on the menu's own object is disabled; MUSICON enables
    // it again.
    engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>())->SetEnabled(false);
    PlayerPrefs::SetInt("Music", 0);
}

void MainMenu::MUSICON() {
    engine::AudioListener::SetMusicOn(true);  // in every scene from now on
    engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>())->SetEnabled(true);
    Show(musicBtn, false);
    PlayerPrefs::SetInt("Music", 1);
}

void MainMenu::Quit() {
    // Keeps the next launch from opening on the level selection.
    PlayerPrefs::SetInt("LevelComplete", 0);
    engine::Application::Quit();
}

void MainMenu::MoreGames() { OpenProductLink(ProductInfo::ClsLinks::MoreGames(), "MoreGames"); }

void MainMenu::RateUs() { OpenProductLink(ProductInfo::ClsLinks::RateUs(), "RateUs"); }

void MainMenu::PrivacyPolicy() { OpenProductLink(ProductInfo::ClsLinks::PrivacyPolicy(), "PrivacyPolicy"); }

void MainMenu::RewardCoins() {}

// Opens the reward panel and words its label by whether an ad can be shown now.
void MainMenu::Rewardpanel() {
    Show(RewardPanel, true);
    // Offline, the ads manager is not asked.
    const bool online = engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
    // Being offline and having no manager instance both end as null, which the next line treats as
    // no ad available.
    VeltoAdScripts::AdsManager* manager = online ? VeltoAdScripts::AdsManager::Instance() : nullptr;
    const bool available = manager && manager->FncCheckRewardedAdAvailable();
    // The label is found by position, as the first child of the panel's first child, so reordering
    // those objects would write to another one.
    engine::Transform& label = RewardPanel->GetTransform().GetChild(0).GetChild(0);
    engine::Ref<engine::Text>(label.GetGameObject().GetComponent<engine::Text>())->text =
        available ? "Watch Video to Earn Money " : "Sorry! Ad Not Available";
}

void MainMenu::OncompleteAd() {
    // Here coins:: means the namespace although the class has a member called coins: a name before
    // :: is looked up only among namespaces and types. Add holds the sum at the 32-bit limit.
    PlayerPrefs::SetInt("Currency", coins::Add(PlayerPrefs::GetInt("Currency"), RewardCoinsAmount));
    GameSounds::Interface(GameSounds::kCoin);
    // Hidden for the moment only: if the new balance still does not cover the price,
    // UpdateCharacterButtons shows it again.
    Show(RewbuyBtn, false);
    Show(RewardPanel, false);
    // Puts game time back to normal speed, whatever scale was in force during the ad.
    engine::Time::SetTimeScale(1);
    total = PlayerPrefs::GetInt("Currency");
}

// Closes the panel without paying; the balance changes only in OncompleteAd.
void MainMenu::OnFailedAd() { Show(RewardPanel, false); }

void MainMenu::OnSkipAd() { Show(RewardPanel, false); }
