// Every product scene and each of its screens, laid out at five screen sizes (landscape, wide,
// portrait), judged from the interface's draw list as the desktop player paints it: no shown button
// or label overlaps another, nothing shown is cut by the screen's edge, every button is at least
// 44 pixels each way. Labels are measured with the player's font (DejaVu Sans Bold), wrapped as
// the player wraps them. In play the phone's touch sticks and jump button are judged with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "app/player/TouchControls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneFiles.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/menus/MainMenu.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

constexpr float kMinButton = 44;
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Size {
    int width, height;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {2560, 1080}, {720, 1280}, {1080, 1920}};

// Text widths as the player's font draws them (Dear ImGui bakes the font by pixel height).
class Font {
public:
    Font() {
        std::ifstream in(kFont, std::ios::binary);
        data_.assign(std::istreambuf_iterator<char>(in), {});
        ready_ = !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    }
    bool Ready() const { return ready_; }
    float Width(const std::string& text, float size) const {
        const float scale = stbtt_ScaleForPixelHeight(&info_, size);
        float width = 0;
        for (unsigned char c : text) {
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&info_, c, &advance, &bearing);
            width += advance * scale;
        }
        return width;
    }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo info_{};
    bool ready_ = false;
};

const Font& PlayerFont() {
    static const Font font;
    return font;
}

// Where a label's text lands: the painter centres it up and down, places it across by its
// alignment, and wraps it at the rectangle's width when it is wider.
Rect TextBox(const UiElement& e) {
    const Font& font = PlayerFont();
    float width = font.Width(e.text, e.fontSize);
    int lines = 1;
    if (width > e.rect.width && e.rect.width > 0) {
        std::istringstream words(e.text);
        std::string word;
        float line = 0, widest = 0;
        const float space = font.Width(" ", e.fontSize);
        while (words >> word) {
            const float w = font.Width(word, e.fontSize);
            if (line > 0 && line + space + w > e.rect.width) {
                widest = std::max(widest, line);
                line = w;
                lines++;
            } else {
                line += (line > 0 ? space : 0) + w;
            }
        }
        width = std::max(widest, line);
    }
    const float height = e.fontSize * static_cast<float>(lines);
    const float x = e.align == TextAlignment::Left    ? e.rect.x
                    : e.align == TextAlignment::Right ? e.rect.x + e.rect.width - width
                                                      : e.rect.x + (e.rect.width - width) / 2;
    return {x, e.rect.y + (e.rect.height - height) / 2, width, height};
}

bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 0.5f;
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float slack = 1;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack && inner.y + inner.height <= outer.y + outer.height + slack;
}

std::string Describe(const UiElement& e) {
    std::string what = e.object ? e.object->Path() : "the touch controls";
    if (e.kind == UiElement::Kind::Text) what += " \"" + e.text + "\"";
    return what;
}

// A shown piece the layout judges: a button's own picture or a label's text.
struct Piece {
    const UiElement* element;
    Rect box;
    bool button;
    bool touch = false;  // one of the on-screen sticks or the jump button, or its label
};

// With touch, the player's sticks and jump button are judged with the rest (they show in play).
std::vector<std::string> LayoutFaults(const UiDrawList& list, const Size& size, size_t& judged, bool touch = false) {
    const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    std::vector<Piece> pieces;
    for (size_t i = 0; i < list.elements.size(); i++) {
        const UiElement& e = list.elements[i];
        if (e.color.a < 0.05f) continue;
        const bool button = e.kind == UiElement::Kind::Rect && e.button && &e.button->GetGameObject() == e.object;
        const bool label = e.kind == UiElement::Kind::Text;
        if (!button && !label) continue;
        const Rect box = label ? TextBox(e) : e.rect;
        // Slid off the screen (the other page of level buttons) is not shown at all.
        if (!Overlap(box, screen)) continue;
        // Under an opaque panel drawn later, it is not shown either.
        bool covered = false;
        for (size_t j = i + 1; j < list.elements.size() && !covered; j++) {
            const UiElement& over = list.elements[j];
            // (a modal backdrop that takes the pointer counts, dimmed as what lies under it is).
            covered = over.kind == UiElement::Kind::Rect && over.fill >= 1 &&
                      (over.color.a >= 0.8f || (over.color.a >= 0.5f && over.raycastTarget)) &&
                      Inside(box, over.rect) && !(e.object && over.object && e.object->GetTransform().IsChildOf(over.object->GetTransform()));
        }
        if (!covered) pieces.push_back({&e, box, button});
    }
    UiDrawList controls;
    if (touch) {
        player::TouchControls sticks;
        sticks.Layout(static_cast<float>(size.width), static_cast<float>(size.height));
        sticks.Append(controls);
        for (const UiElement& e : controls.elements) {
            const bool label = e.kind == UiElement::Kind::Text;
            pieces.push_back({&e, label ? TextBox(e) : e.rect, !label, true});
        }
    }
    judged = pieces.size();
    std::vector<std::string> faults;
    for (size_t i = 0; i < pieces.size(); i++) {
        const Piece& a = pieces[i];
        if (!Inside(a.box, screen)) faults.push_back(Describe(*a.element) + " is cut by the screen's edge");
        if (a.button && (a.box.height < kMinButton || a.box.width < kMinButton))
            faults.push_back(Describe(*a.element) + " is smaller than " + std::to_string(int(kMinButton)) + " px (" +
                             std::to_string(int(a.box.width)) + "x" + std::to_string(int(a.box.height)) + ")");
        for (size_t j = i + 1; j < pieces.size(); j++) {
            const Piece& b = pieces[j];
            if (!Overlap(a.box, b.box) || (a.touch && b.touch)) continue;
            // A button's own label, on or under it, belongs there.
            auto owns = [](const Piece& button, const Piece& label) {
                return button.button && !label.button && label.element->object &&
                       label.element->object->GetTransform().IsChildOf(button.element->object->GetTransform());
            };
            if (owns(a, b) || owns(b, a)) continue;
            faults.push_back(Describe(*a.element) + " overlaps " + Describe(*b.element));
        }
    }
    return faults;
}

struct UiLayout : ::testing::Test {
    TempDataFolder data;
    std::vector<std::string> names;
    std::filesystem::path content = std::filesystem::path(THRONE_SOURCE_DIR) / "content";

    void SetUp() override {
        if (!PlayerFont().Ready()) GTEST_SKIP() << "no " << kFont << " (scripts/install-deps.sh installs it)";
        for (const auto& name : JsonFile::Read(content / "BuildList.json")) names.push_back(name);
        Resources::AddSearchFolder(content);
    }
    void TearDown() override { RigidbodyFirstPersonController::PlayerContOff = 0; }

    // Boots the scene at each size and judges every state that show(i) sets up, i from 0 while it
    // returns a name for the state.
    void Judge(int buildIndex, const std::function<std::string(int)>& show) {
        for (const Size& size : kSizes) {
            Engine engine;
            engine.Settings().screenWidth = size.width;
            engine.Settings().screenHeight = size.height;
            SceneFiles::LoadBuildList(content, names);
            engine.Boot(buildIndex);
            engine.Tick(0.02f);
            for (int state = 0;; state++) {
                const std::string name = show(state);
                if (name.empty()) break;
                engine.Tick(0.02f);
                size_t judged = 0;
                const std::vector<std::string> faults =
                    LayoutFaults(BuildUiDrawList(size.width, size.height, {}), size, judged, name == "in play");
                EXPECT_GE(judged, 1u) << name << ": nothing to judge on screen";
                std::string all;
                for (const std::string& f : faults) all += "\n  " + f;
                EXPECT_TRUE(faults.empty()) << SceneManager::GetActiveScene().name << ", " << name << ", " << size.width
                                            << "x" << size.height << ":" << all;
            }
        }
    }
};

TEST_F(UiLayout, EveryLevelScreenFitsEveryScreenSize) {
    for (int level = 1; level <= 6; level++) {
        SCOPED_TRACE("Level " + std::to_string(level));
        Judge(level + 2, [](int state) -> std::string {
            PlayerPosition* controller = GameObject::FindObjectOfType<PlayerPosition>();
            if (state > 6 || !controller) return "";
            if (state == 0) {
                // In play, with every context button and the action hint shown at once.
                for (const char* path : {"Canvas/Screen1/PickBtn", "Canvas/Screen1/DropBtn", "Canvas/Screen1/SpikeBtn"})
                    if (GameObject* button = ObjectPath::FindLoaded(path)) button->SetActive(true);
                if (GameObject* hint = ObjectPath::FindLoaded("Canvas/Screen1/ActionHint"))
                    hint->GetComponent<Text>()->text = "E  Pick up the skull";
                return "in play";
            }
            if (state == 1) return "in play";  // the same frame again: nothing drifts
            controller->ChangeScreens(state);
            return "screen " + std::to_string(state);
        });
    }
}

TEST_F(UiLayout, EveryMenuScreenAndPanelFitsEveryScreenSize) {
    Judge(2, [](int state) -> std::string {
        MainMenu* menu = GameObject::FindObjectOfType<MainMenu>();
        if (!menu) return "";
        switch (state) {
            case 0: menu->desiredScreens(0); return "first screen";
            case 1: menu->desiredScreens(1); return "level selection";
            case 2: menu->desiredScreens(2); return "shop";
            case 3: menu->Rewardpanel(); return "reward panel";
            case 4: menu->RewardPanel->SetActive(false); menu->desiredScreens(7); return "loading";
            default: return "";
        }
    });
}

TEST_F(UiLayout, TheOtherScenesFitEveryScreenSize) {
    for (const char* scene : {"Splash", "Loading", "Ending", "AdTest"}) {
        const auto at = std::find(names.begin(), names.end(), scene);
        ASSERT_NE(at, names.end()) << scene;
        SCOPED_TRACE(scene);
        Judge(static_cast<int>(at - names.begin()), [](int state) -> std::string { return state == 0 ? "as it starts" : ""; });
    }
}

}  // namespace
