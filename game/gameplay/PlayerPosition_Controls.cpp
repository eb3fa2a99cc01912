// The level controller's keyboard and pointer: what a person at a keyboard and mouse needs beside
// the touch screen's buttons.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/menus/LookSettings.h"

using namespace engine;

namespace {

constexpr int kInPlayScreen = 1;
// The pause screen, chosen by the in-play screen's Pause button.
constexpr int kPauseScreen = 2;
constexpr int kActionKey = KeyCode::A + ('e' - 'a');

Text* LabelOf(GameObject* button) {
    if (!button) return nullptr;
    if (Text* own = button->GetComponent<Text>()) return own;
    Transform& t = button->GetTransform();
    return t.ChildCount() > 0 ? t.GetChild(0).GetGameObject().GetComponent<Text>() : nullptr;
}

void SetText(Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

// Sets the label to first followed by second, building the text only when it differs from what is
// shown: the labels are set every frame.
void SetText(Text* label, std::string_view first, std::string_view second) {
    if (!label) return;
    const std::string& shown = label->text;
    if (shown.size() == first.size() + second.size() && shown.starts_with(first) && shown.ends_with(second)) return;
    label->text.assign(first);
    label->text.append(second);
}

void SetActive(GameObject* object, bool active) {
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

// Clicks the button on object when it is shown, as a touch on it would.
bool ClickIfShown(GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    Button* button = object->GetComponent<Button>();
    if (!button) return false;
    button->Click();
    return true;
}

// The words for an object the player holds ("the skull").
std::string ObjectWords(const GameObject& object) {
    std::string name = object.Name();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return "the " + name;
}

}  // namespace

std::string PlayerPosition::ActionFor(const GameObject& target) {
    if (!target.CompareTag("PickUp")) return "";
    const std::string& name = target.Name();
    if (name == "Skull") return "Pick up the skull";
    if (name == "Key" || name == "Key2") return "Take the key";
    if (name == "Button") return "Press the button";
    if (name == "bell") return "Ring the bell";
    if (name == "CageDoor") return "Open the cage";
    return "Pick up " + ObjectWords(target);
}

const std::string& PlayerPosition::WordsFor::Of(const GameObject* target, std::string (*words)(const GameObject&)) {
    if (!known || object.Get() != target) {
        object = const_cast<GameObject*>(target);
        text = target ? words(*target) : "";
        known = true;
    }
    return text;
}

void PlayerPosition::ShowActionFor(const GameObject* target) {
    // The words are made once per looked-at object, not every frame it is looked at.
    const std::string& action = lookedAt_.Of(target && !Over() ? target : nullptr, &ActionFor);
    if (!action.empty()) SetText(LabelOf(pickBtn.Get()), action);
    SetActive(pickBtn.Get(), !action.empty());
}

void PlayerPosition::UpdateControls() {
    GameObject& inPlay = Screen(kInPlayScreen);
    auto isPlaying = [&] {
        return screenCounter == kInPlayScreen && inPlay.ActiveSelf() && !Over() &&
               RigidbodyFirstPersonController::PlayerContOff == 1 && loadbarFill == 0;
    };
    bool playing = isPlaying();

    // Esc pauses and resumes; read here, where time scale and the player's freeze do not stop it.
    const bool hasPause = static_cast<int>(allScreens.size()) > kPauseScreen && allScreens[kPauseScreen];
    if (Input::GetKeyUp(KeyCode::Escape) && hasPause) {
        if (playing) ChangeScreens(kPauseScreen);
        else if (screenCounter == kPauseScreen && !Over() && loadbarFill == 0) ChangeScreens(kInPlayScreen);
        playing = isPlaying();
    }

    // E is the context button: drop what is carried, else the shown pick-up or spike button.
    if (playing && Input::GetKeyDown(kActionKey)) {
        if (!ClickIfShown(dropBtn.Get()) && !ClickIfShown(pickBtn.Get())) ClickIfShown(spikeBtn.Get());
    }
    if (GameObject* carried = getPickedObj.Get()) SetText(LabelOf(dropBtn.Get()), "Drop ", carried_.Of(carried, &ObjectWords));

    // The hint under the crosshair names what E does now.
    if (!hintLooked_) {
        hintLooked_ = true;
        if (Transform* hint = inPlay.GetTransform().Find("ActionHint")) actionHint_ = hint->GetGameObject().GetComponent<Text>();
        objectiveCanvas_ = GameObject::Find("ObjectiveCanvas");
    }
    if (Text* hint = actionHint_.Get()) {
        std::string_view words;
        // The button E clicks, in the order it tries them.
        for (GameObject* button : {dropBtn.Get(), pickBtn.Get(), spikeBtn.Get()}) {
            if (!button || !button->ActiveSelf()) continue;
            if (const Text* label = LabelOf(button)) words = label->text;
            break;
        }
        SetText(hint, words.empty() ? "" : "E  ", words);
    }
    // The objective shows with the in-play screen only, never over a result screen.
    SetActive(objectiveCanvas_.Get(), inPlay.ActiveSelf() && !Over());

    // The cursor is the player's only while the level is played; any screen that takes clicks
    // frees it. The look's own lock follows, so that it does not lock again on a click.
    Cursor::SetLockState(playing ? CursorLockMode::Locked : CursorLockMode::None);
    Cursor::SetVisible(!playing);
    RigidbodyFirstPersonController* walker = walker_.Get();
    if (!walker) walker_ = walker = GetComponent<RigidbodyFirstPersonController>();
    if (walker) walker->mouseLook.m_cursorIsLocked = playing;
}

void PlayerPosition::ApplyLookSettings() {
    auto* walker = GetComponent<RigidbodyFirstPersonController>();
    if (!walker) return;
    const float speed = LookSettings::Speed();
    walker->mouseLook.XSensitivity *= speed;
    walker->mouseLook.YSensitivity *= LookSettings::InvertY() ? -speed : speed;
}
