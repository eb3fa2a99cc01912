#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// The main menu: its screens and the fill bar between them, the character shop (browse, buy,
// select), level unlocking and choice on two sliding pages, the sound and music switches, and the
// store, developer and privacy links. Coins, purchases, the selection and level progress live in
// the preference store.
class MainMenu : public engine::Component {
public:
    // Screens with a fixed role; the loading screen holds the fill bar.
    static constexpr int FirstScreen = 0;
    static constexpr int LevelScreen = 1;
    static constexpr int CharacterScreen = 2;
    static constexpr int LoadingScreen = 7;
    static constexpr int CharacterPriceStep = 1000;  // character i costs i × 1000 coins

    std::vector<engine::Ref<engine::GameObject>> myScreens;
    std::vector<engine::Ref<engine::GameObject>> characters;
    std::vector<engine::Ref<engine::GameObject>> items;
    std::vector<engine::Ref<engine::GameObject>> lockpng;
    std::vector<engine::Ref<engine::GameObject>> lvls;
    engine::Ref<engine::GameObject> soundBtn;
    engine::Ref<engine::GameObject> musicBtn;
    engine::Ref<engine::GameObject> rightBtn;
    engine::Ref<engine::GameObject> leftBtn;
    engine::Ref<engine::GameObject> buyBtn;
    engine::Ref<engine::GameObject> RewbuyBtn;
    engine::Ref<engine::GameObject> coins;
    engine::Ref<engine::GameObject> playbtn;
    engine::Ref<engine::GameObject> nextBtn;
    engine::Ref<engine::Image> loadingBar;
    int screenlerp = 0;  // 0 still, 1 first level page in front, 2 second page in front
    int isLoading = 0;   // what the fill bar leads to: 0 first screen, 1 characters, 2 levels, 3 level
    int change = 0;      // index of the character shown
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> totalPrice;
    int itemsPrice = 0;
    int total = 0;
    int level = 0;  // build index of the chosen level
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::GameObject> level123;
    engine::Ref<engine::GameObject> level456;
    engine::Ref<engine::GameObject> leftref;
    engine::Ref<engine::GameObject> midref;
    engine::Ref<engine::GameObject> rightref;
    engine::Ref<engine::GameObject> leftlvl;
    engine::Ref<engine::GameObject> rightlvl;

    void LEFT();
    void RIGHT();
    void Rightlvel();
    void Leftlvel();
    void LevelSelection(int nextLevel);
    void NextScreen();
    void PreviosScreen();
    void desiredScreens(int val);
    void BUY();
    void SOUNDOFF();
    void SOUNDON();
    void MUSICOFF();
    void MUSICON();
    void Quit();
    void MoreGames();
    void RateUs();
    void PrivacyPolicy();
    void RewardCoins();
    // The reward panel: opens with whether a video can be watched now; a finished video pays
    // RewardCoinsAmount coins, a failed or skipped one closes the panel.
    static constexpr int RewardCoinsAmount = 1000;
    void Rewardpanel();
    void OncompleteAd();
    void OnFailedAd();
    void OnSkipAd();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateLoading();
    // One branch of the loading step: grows the bar and tells whether it reached `threshold`.
    bool GrowBar(float threshold);
    void UpdateCharacterButtons();
    void UpdateLevelPages();
    // Back from a level: the level selection opens at the page of the level to play next (the
    // first not won), or of the one just played when all are won.
    void OpenPageOfNextLevel();
    void ShowCharacter(int index);
    // What the level buttons and character cards show beside the game's own state
    // (MainMenu_Looks.cpp): a locked level's "Locked" label, the chosen level's bar, and on each
    // card whether that king is owned or the one selected.
    void UpdateLooks();
    // The shop opens on the selected king when he is owned.
    void ShowSelectedKing();
};
