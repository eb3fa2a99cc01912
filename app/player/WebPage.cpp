// What the web page (web/pre.js, web/shell.html) calls into: the write journal and the data
// folder's save after every committed write, and what the page test asks: where a button is on
// screen, what a label says, an operation of a component called.
// Browser build only.
#ifdef __EMSCRIPTEN__

#include "app/player/WebPage.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/runner/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectPath.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/render/UiDrawList.h"
#include "engine/storage/StorageDatabase.h"
#include "engine/storage/WriteJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

bool replaying = false;  // the journal's own writes are not journalled again

// Every committed write goes into the page's journal at once (localStorage, kept by the browser as
// the call returns) and is followed by a save of the data folder to IndexedDB (web/pre.js
// coalesces saves that overlap and drops the journal's lines a finished save covers), so a tab
// reloaded or closed after a write reported done loses nothing, even while the save runs.
const bool journalWrites = [] {
    engine::StorageDatabase::SetCommitListener(
        [](engine::StorageDatabase::Query query, const std::string& key, const engine::StorageDatabase::Value& value) {
            if (!replaying) {
                const std::string line = engine::WriteJournal::Line(query, key, value);
                EM_ASM({ if (Module.throneJournal) Module.throneJournal.add(UTF8ToString($0)); }, line.c_str());
            }
            EM_ASM({ if (Module.throneSaveData) Module.throneSaveData(); });
        });
    return true;
}();

}  // namespace

namespace player {

void ReplayPageJournal() {
    const int size = EM_ASM_INT({
        Module.throneJournalText = Module.throneJournal ? Module.throneJournal.text() : '';
        return lengthBytesUTF8(Module.throneJournalText) + 1;
    });
    std::string text(static_cast<std::size_t>(size), '\0');
    EM_ASM({ stringToUTF8(Module.throneJournalText, $0, $1); delete Module.throneJournalText; }, text.data(), size);
    text.resize(static_cast<std::size_t>(size - 1));
    if (text.empty()) return;
    replaying = true;
    const int stored = engine::WriteJournal::Replay(text);
    replaying = false;
    engine::Log::Info("Data folder: " + std::to_string(stored) + " writes replayed from the page's journal");
}

}  // namespace player

// The centre of the button on the object at path ("Canvas/Screen1/PlayBtn") in page pixels from
// the canvas's top left, as "x y"; empty when it is not on screen or there is no engine. The page
// test clicks there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* throne_button_position(const char* path) {
    static std::string answer;
    answer.clear();
    if (!engine::Engine::HasCurrent()) return answer.c_str();
    engine::GameObject* object = engine::ObjectPath::FindLoaded(path);
    if (!object) return answer.c_str();
    const engine::PlatformSettings& screen = engine::Engine::Current().Settings();
    const engine::UiDrawList list = engine::BuildUiDrawList(screen.screenWidth, screen.screenHeight, {});
    for (const engine::UiElement& element : list.elements) {
        if (element.object != object || !element.button) continue;
        const engine::Rect& r = element.rect;
        char text[64];
        std::snprintf(text, sizeof text, "%g %g", r.x + r.width / 2,
                      static_cast<float>(screen.screenHeight) - (r.y + r.height / 2));
        answer = text;
        break;
    }
    return answer.c_str();
}

// The text of the label on the object at path ("Canvas/Balance"); empty when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* throne_label_text(const char* path) {
    static std::string answer;
    answer.clear();
    if (!engine::Engine::HasCurrent()) return answer.c_str();
    if (engine::GameObject* object = engine::ObjectPath::FindLoaded(path))
        if (engine::Text* text = object->GetComponent<engine::Text>()) answer = text->text;
    return answer.c_str();
}

// Calls an operation of the component of that type on the object at path (path "MainMenu",
// component "MainMenu", operation "OncompleteAd"), as a script's call does; 1 when it was called.
// The page test pays a reward so.
extern "C" EMSCRIPTEN_KEEPALIVE int throne_call(const char* path, const char* component, const char* operation) {
    if (!engine::Engine::HasCurrent()) return 0;
    return runner::CallOperation(path, component, operation, nullptr, "Page: ") ? 1 : 0;
}

// The browser took the pointer lock back (its own Esc, a switch of tab): while the game is being
// played that is an Esc for the game, which pauses, so that the page is not left with a free
// pointer over a running level.
extern "C" EMSCRIPTEN_KEEPALIVE void throne_pointer_lock_lost() {
    if (!engine::Engine::HasCurrent()) return;
    engine::InputSystem& input = engine::Engine::Current().GetSystem<engine::InputSystem>();
    if (input.lockState == engine::CursorLockMode::None) return;
    for (const auto kind : {engine::InputEventKind::KeyPress, engine::InputEventKind::KeyRelease}) {
        engine::InputEvent e;
        e.kind = kind;
        e.code = engine::KeyCode::Escape;
        input.Queue(e);
    }
}

#endif
