// The main menu's looks beside its game state: locked and chosen levels, owned and selected kings.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"

using engine::PlayerPrefs;

namespace {

// Must stay equal to MainMenu::CharacterPriceStep, as both price the same characters.
constexpr int kCharacterPriceStep = 1000;

// Gives null when no child has that name; Show accepts that null, so a button may lack either
// mark.
engine::GameObject* Child(engine::GameObject& parent, const char* name) {
    engine::Transform* t = parent.GetTransform().Find(name);
    return t ? &t->GetGameObject() : nullptr;
}

// Switches the object only when its own active flag differs, so repeated calls with the same
// answer change nothing.
void Show(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Character 0 needs no purchase. Any other counts as owned only when its key holds its own index:
// "Bought3" must hold 3.
bool Owned(int character) {
    return character == 0 || PlayerPrefs::GetInt("Bought" + std::to_string(character)) == character;
}

}  // namespace

void MainMenu::ShowSelectedKing() {
    const int selected = PlayerPrefs::GetInt("SelectedKing");
    // Index 0, an index past the cards or a king not owned leaves the shown character and price as
    // they were.
    if (selected <= 0 || selected >= static_cast<int>(items.size()) || !Owned(selected)) return;
    change = selected;
    // King 3 gives 3 × 1000 = 3000.
    itemsPrice = kCharacterPriceStep * selected;
    ShowCharacter(selected);
}

void MainMenu::UpdateLooks() {
    const int menuIndex = GetGameObject().SceneIndex();
    for (int i = 0; i < static_cast<int>(lvls.size()); i++) {
        engine::GameObject* button = lvls[i].Get();
        if (!button) continue;
        const bool won = PlayerPrefs::GetInt("Completepict" + std::to_string(i)) == 1;
        const engine::Button* press = button->GetComponent<engine::Button>();
        // A button without a Button component never gets the label, and a won level shows neither
        // mark.
        Show(Child(*button, "Locked"), !won && press && !press->interactable);
        // With the menu at scene index 1, entry 2 is marked when level is 3.
        Show(Child(*button, "Chosen"), !won && level == i + menuIndex);
    }
    // The king stands beside the first screen's and the shop's buttons; the level buttons fill the
    // middle of their screen, where he would stand behind them.
    if (!characters.empty() && characters[0] && myScreens.size() > 1 && myScreens[1])
        Show(characters[0]->Parent(), !myScreens[1]->ActiveSelf());
    const int selected = PlayerPrefs::GetInt("SelectedKing");
    for (int i = 0; i < static_cast<int>(items.size()); i++) {
        engine::GameObject* card = items[i].Get();
        engine::GameObject* status = card ? Child(*card, "Status") : nullptr;
        engine::Text* text = status ? status->GetComponent<engine::Text>() : nullptr;
        if (!text) continue;
        // Ownership is tested along with the selection, so a stored selection that was never
        // bought shows an empty status.
        const std::string words = i == selected && Owned(i) ? "Selected" : Owned(i) ? "Owned" : "";
        if (text->text != words) text->text = words;
    }
}
