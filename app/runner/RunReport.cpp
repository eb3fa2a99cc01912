/*
 * Collects a snapshot of the running game into one JSON object and writes it to a file. Capture
 * walks the engine's objects, preferences and interface and fills json_, using the helpers above
 * it for labels and buttons; Write later adds the error count and saves. Since ordered_json keeps
 * insertion order, the order of the assignments in Capture is the order of the keys in the file.
 */
#include "app/runner/RunReport.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/UiDrawList.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace runner {

namespace {

// The game's preference keys; "Bought" and "Completepict" are followed by a character or level
// number.
std::vector<std::string> GameKeys() {
    // Capture reads each of these with GetInt, and only when HasKey finds it, so listing a key
    // that was never written adds nothing to the report.
    std::vector<std::string> keys = {"LevelComplete", "Currency", "SelectedKing", "Sound", "Music", "LvlChange",
                                     "LookSpeed", "LookInvertY"};
    for (int i = 0; i < 10; i++) keys.push_back("Bought" + std::to_string(i));
    for (int i = 0; i < 10; i++) keys.push_back("Completepict" + std::to_string(i));
    return keys;
}

// The texts of the shown labels at and under t, depth first.
void ShownLabels(engine::Transform& t, nlohmann::ordered_json& out) {
    engine::GameObject& object = t.GetGameObject();
    // An inactive object hides its whole subtree, while a disabled or empty Text drops only its
    // own line and the children are still visited. Testing ActiveSelf at each level is enough
    // because Capture starts below a root that is active in the hierarchy.
    if (!object.ActiveSelf()) return;
    if (const engine::Text* text = object.GetComponent<engine::Text>())
        if (text->Enabled() && !text->text.empty()) out.push_back(text->text);
    for (int i = 0; i < t.ChildCount(); i++) ShownLabels(t.GetChild(i), out);
}

// The label of a button: its own text, or the first shown one under it.
const engine::Text* LabelOf(engine::Transform& t) {
    // Unlike ShownLabels, this accepts an enabled Text with an empty string, and the search ends
    // there, so such a button reports an empty text even if a filled label lies deeper.
    if (!t.GetGameObject().ActiveSelf()) return nullptr;
    if (const engine::Text* text = t.GetGameObject().GetComponent<engine::Text>(); text && text->Enabled()) return text;
    for (int i = 0; i < t.ChildCount(); i++)
        if (const engine::Text* text = LabelOf(t.GetChild(i))) return text;
    return nullptr;
}

// The shown buttons as a screen of the engine's size draws them, top-left pixels.
nlohmann::ordered_json ShownButtons() {
    const engine::PlatformSettings& screen = engine::Engine::Current().Settings();
    // The default pointer stands in for user input, as the layout is built only to be read, not
    // drawn.
    const engine::UiDrawList ui = engine::BuildUiDrawList(screen.screenWidth, screen.screenHeight, engine::UiPointer{});
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    std::vector<const engine::GameObject*> listed;
    for (const engine::UiElement& e : ui.elements) {
        // An element can refer to a button that sits on another object; only a rectangle on the
        // button's own object gives the button's place.
        if (e.kind != engine::UiElement::Kind::Rect || !e.button || !e.object || &e.button->GetGameObject() != e.object) continue;
        // A button may produce several rectangles; the first one in the list supplies the reported
        // place and the rest are skipped.
        if (std::find(listed.begin(), listed.end(), e.object) != listed.end()) continue;
        listed.push_back(e.object);
        const engine::Text* label = LabelOf(e.object->GetTransform());
        // Element rectangles are y up with y at the lower edge: on a screen 600 high, y 100 and
        // height 50 give a top of 450.
        const float top = static_cast<float>(screen.screenHeight) - (e.rect.y + e.rect.height);
        buttons.push_back({{"path", e.object->Path()},
                           {"text", label ? label->text : ""},
                           {"rect", {e.rect.x, top, e.rect.width, e.rect.height}},
                           {"interactable", e.button->interactable}});
    }
    return buttons;
}

}  // namespace

void RunReport::Capture(int frames) {
    const engine::SceneInfo scene = engine::SceneManager::GetActiveScene();
    json_["scene"] = scene.name;
    json_["buildIndex"] = scene.buildIndex;
    json_["frame"] = frames;
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    nlohmann::ordered_json labels = nlohmann::ordered_json::array();
    for (engine::GameObject* root : engine::GameObject::AllObjects()) {
        // Only active root objects with a Canvas count; a Canvas nested under another object is
        // reached through its root, if at all.
        if (root->Parent() || !root->ActiveInHierarchy() || !root->GetComponent<engine::Canvas>()) continue;
        engine::Transform& t = root->GetTransform();
        for (int i = 0; i < t.ChildCount(); i++) {
            engine::GameObject& screen = t.GetChild(i).GetGameObject();
            if (screen.ActiveSelf()) screens.push_back(screen.Path());
            // Called for inactive children as well, since ShownLabels returns at once for them.
            ShownLabels(t.GetChild(i), labels);
        }
    }
    json_["screens"] = screens;
    json_["labels"] = labels;
    json_["timeScale"] = engine::Time::TimeScale();
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const std::string& key : GameKeys())
        if (engine::PlayerPrefs::HasKey(key)) prefs[key] = engine::PlayerPrefs::GetInt(key);
    json_["prefs"] = prefs;
    nlohmann::ordered_json bodies = nlohmann::ordered_json::object();
    for (engine::GameObject* o : engine::GameObject::AllObjects()) {
        const auto* body = o->GetComponent<engine::Rigidbody>();
        const auto* clips = o->GetComponent<engine::Animation>();
        // Bodies moved by physics, walkers on the navigation mesh, things slid by their clips'
        // "move" or by curves on the object itself (a door swinging on its hinge).
        const auto movesObject = [](const engine::AnimationClipInfo& c) {
            // An empty curve path means the object that carries the Animation; a clip whose curves
            // move only its children does not make this object count.
            return c.move != engine::Vector3(0, 0, 0) ||
                   std::any_of(c.curves.begin(), c.curves.end(), [](const auto& b) { return b.path.empty(); });
        };
        // One reason is enough, so a kinematic body is still listed when it has a NavMeshAgent or
        // a moving clip. Having such a clip counts whether or not it is playing.
        const bool moved = (body && !body->isKinematic) || o->GetComponent<engine::NavMeshAgent>() ||
                           (clips && std::any_of(clips->clips.begin(), clips->clips.end(), movesObject));
        if (!moved || !o->ActiveInHierarchy()) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        // Keyed by path, so of two objects with the same path the later one's position remains.
        bodies[o->Path()] = {p.x, p.y, p.z};
    }
    json_["bodies"] = bodies;
    // Without an object tagged MainCamera no camera entry is written by this call.
    if (engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera")) {
        const engine::Transform& view = camera->GetTransform();
        const engine::Vector3 p = view.Position(), f = view.Forward();
        json_["camera"] = {{"position", {p.x, p.y, p.z}}, {"forward", {f.x, f.y, f.z}}};
    }
    json_["buttons"] = ShownButtons();
}

void RunReport::Write(const std::filesystem::path& file, int errors) {
    json_["errors"] = errors;
    std::ofstream out(file, std::ios::trunc);
    out << json_.dump(2) << "\n";
    // Closing flushes the buffered text, so a disk error that shows up only then is caught by the
    // check below. A failed open also leaves the stream in a failed state, which lets one test
    // cover opening, writing and closing.
    out.close();
    if (!out) throw std::runtime_error("--report: cannot write '" + file.string() + "'");
}

}  // namespace runner
