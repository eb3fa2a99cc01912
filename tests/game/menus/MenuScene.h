#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"

namespace menutest {

// The product's build list: the menu at index 2, levels 1 to 6 at 3 to 8.
inline const std::vector<std::string> kBuildList = {
    "Splash",  "Loading", "MainMenu", "Level 1", "Level 2", "Level 3",
    "Level 4", "Level 5", "Level 6",  "Ending",  "AdTest"};
inline constexpr int kMenuIndex = 2;
inline constexpr int kCharacters = 5;
inline constexpr int kLevelButtons = 7;  // lvls[0] is an inactive placeholder

// A main menu laid out as the product's scene is: eight screens (the loading screen 7 holds the
// bar), five characters with cards and locks, level buttons 0 to 6 each with an image, a button
// and a completion mark as first child, and the page anchors 1000 units apart.
struct MenuScene {
    MainMenu* menu = nullptr;
    engine::AudioSource* music = nullptr;

    void Build() {
        using engine::GameObject;
        GameObject* root = GameObject::Create("Menu");
        music = root->AddComponent<engine::AudioSource>();
        music->loop = true;
        menu = root->AddComponent<MainMenu>();
        MainMenu& m = *menu;

        auto make = [](const std::string& name, bool active, GameObject* parent = nullptr) {
            GameObject* o = GameObject::Create(name, parent);
            o->SetActive(active);
            return o;
        };
        for (int i = 0; i < 8; i++) m.myScreens.push_back(make("Screen" + std::to_string(i), i == 0));
        GameObject* bar = make("LoadingBar", true, m.myScreens[MainMenu::LoadingScreen].Get());
        m.loadingBar = bar->AddComponent<engine::Image>();
        m.loadingBar->SetFillAmount(0);
        for (int i = 0; i < kCharacters; i++) {
            m.characters.push_back(make("King" + std::to_string(i), i == 0));
            m.items.push_back(make("Card" + std::to_string(i), i == 0));
            m.lockpng.push_back(make("Lock" + std::to_string(i), false));
        }
        for (int i = 0; i < kLevelButtons; i++) {
            GameObject* b = make("LevelButton" + std::to_string(i), i != 0);
            b->AddComponent<engine::Image>();
            b->AddComponent<engine::Button>()->interactable = i == 1;
            make("Mark", false, b);
            m.lvls.push_back(b);
        }
        m.soundBtn = make("SoundOff", false);
        m.musicBtn = make("MusicOff", false);
        m.rightBtn = make("Right", true);
        m.leftBtn = make("Left", true);
        m.buyBtn = make("Buy", true);
        m.RewbuyBtn = make("RewardOffer", true);
        m.coins = make("Coins", true);
        m.playbtn = make("Play", false);
        m.nextBtn = make("Next", false);

        // The controls call the menu as the product's scene wires them. Each screen change shows
        // the loading screen after moving the loading step.
        const std::vector<Call> toLoading = {{"NextScreen", {}}, {"desiredScreens", LoadingScreen()}};
        Wire(make("Start", true, m.myScreens[0].Get()), toLoading);
        Wire(m.nextBtn.Get(), toLoading);
        Wire(m.playbtn.Get(), toLoading);
        Wire(make("Back", true, m.myScreens[2].Get()), {{"PreviosScreen", {}}, {"desiredScreens", LoadingScreen()}});
        for (int k = 0; k < kLevelButtons; k++) Wire(m.lvls[k].Get(), {{"LevelSelection", k}});
        Wire(m.rightBtn.Get(), {{"RIGHT", {}}});
        Wire(m.leftBtn.Get(), {{"LEFT", {}}});
        Wire(m.buyBtn.Get(), {{"BUY", {}}});
        Wire(make("SoundOn", true), {{"SOUNDOFF", {}}});
        Wire(m.soundBtn.Get(), {{"SOUNDON", {}}});
        Wire(make("MusicOn", true), {{"MUSICOFF", {}}});
        Wire(m.musicBtn.Get(), {{"MUSICON", {}}});
        Wire(make("QuitButton", true), {{"Quit", {}}});
        Wire(make("MoreGamesButton", true), {{"MoreGames", {}}});
        Wire(make("RateUsButton", true), {{"RateUs", {}}});
        Wire(make("PrivacyButton", true), {{"PrivacyPolicy", {}}});
        m.price = make("Price", true)->AddComponent<engine::Text>();
        m.totalPrice = make("Balance", true)->AddComponent<engine::Text>();
        m.RewardPanel = make("RewardPanel", false);
        m.level123 = make("Levels123", true);
        m.level456 = make("Levels456", true);
        // Levels 1 to 3 on the first page, 4 to 6 on the second, as in the product's menu.
        for (int i = 1; i < kLevelButtons; i++)
            m.lvls[i]->GetTransform().SetParent(&(i <= 3 ? m.level123 : m.level456)->GetTransform());
        m.leftref = make("LeftRef", true);
        m.midref = make("MidRef", true);
        m.rightref = make("RightRef", true);
        m.leftref->GetTransform().SetPosition({-1000, 0, 0});
        m.rightref->GetTransform().SetPosition({1000, 0, 0});
        m.level456->GetTransform().SetPosition({1000, 0, 0});
        m.leftlvl = make("PageLeft", false);
        m.rightlvl = make("PageRight", true);
        Wire(m.leftlvl.Get(), {{"Leftlvel", {}}});
        Wire(m.rightlvl.Get(), {{"Rightlvel", {}}});
    }

    struct Call {
        const char* operation;
        engine::OperationArgument argument;
    };
    static engine::OperationArgument LoadingScreen() { return MainMenu::LoadingScreen; }
    // Gives the object a button (keeping one it has) whose clicks call the menu.
    void Wire(engine::GameObject* object, const std::vector<Call>& calls) {
        engine::Button* button = object->GetComponent<engine::Button>();
        if (!button) button = object->AddComponent<engine::Button>();
        for (const Call& c : calls) button->onClick.AddPersistentListener({menu, c.operation, c.argument});
    }

    // The object of that name, active or not.
    static engine::GameObject& Named(const std::string& name) {
        for (engine::GameObject* o : engine::GameObject::AllObjects())
            if (o->Name() == name) return *o;
        throw std::runtime_error("no object named " + name);
    }
    // Clicks the object's button; like a press on the device, it does nothing while the button is
    // hidden or not interactable.
    static void Click(const std::string& name) { Named(name).GetComponent<engine::Button>()->Click(); }

    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->ActiveSelf(); }
    int ActiveScreen() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(menu->myScreens.size()); i++) {
            if (!menu->myScreens[i]->ActiveSelf()) continue;
            if (found >= 0) return -2;  // more than one
            found = i;
        }
        return found;
    }
};

// Adds the product's build list; the menu scene is built into `scene`, the others are empty.
inline void AddBuildList(MenuScene& scene) {
    for (size_t i = 0; i < kBuildList.size(); i++) {
        if (static_cast<int>(i) == kMenuIndex)
            engine::SceneManager::AddScene(kBuildList[i], [&scene] { scene.Build(); });
        else
            engine::SceneManager::AddScene(kBuildList[i], [] {});
    }
}

}  // namespace menutest
