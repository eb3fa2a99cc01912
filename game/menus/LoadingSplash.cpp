/*
 * Rotates a label's text with a flag shared by Update and a coroutine: Update starts a cycle when
 * the flag is up, and the cycle lowers it, waits, shows one text and raises it again.
 */
#include "game/menus/LoadingSplash.h"

#include "engine/data/Register.h"
#include "engine/ui/Text.h"
#include "game/gameplay/DesignerList.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<LoadingSplash>("LoadingSplash")
        .Field("loading", &LoadingSplash::loading)
        .Field("TextArray", &LoadingSplash::TextArray)
        .Field("index", &LoadingSplash::index)
        .Field("textcontrol", &LoadingSplash::textcontrol);
    return true;
}();
}  // namespace

void LoadingSplash::Start() { textcontrol = true; }

void LoadingSplash::Update() {
    if (textcontrol) StartCoroutine(Fade());
}

engine::Routine LoadingSplash::Fade() {
    // Lowered before the wait, or the frames during it would start further cycles.
    textcontrol = false;
    co_await engine::WaitForSeconds(TextSeconds);
    loading->text = ListElement(TextArray, index, "TextArray");
    index += 1;
    // With 3 texts the index runs 0, 1, 2 and back to 0.
    if (index >= static_cast<int>(TextArray.size())) index = 0;
    textcontrol = true;
}
