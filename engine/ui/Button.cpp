/*
 * Drops a press unless the component is active and its own flag and the canvas groups up the
 * parent chain allow it, then plays the clip and runs the listeners. Registration exposes the
 * fields and Click by name, so that data files can set and wire them.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("clickSound", &Button::clickSound)
        .Operation("Click", &Button::Click);
    return true;
}();
}  // namespace

bool Button::IsInteractable() const {
    if (!interactable) return false;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>())
            if (group->Enabled() && !group->interactable) return false;
    return true;
}

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Played before the listeners run, so one that throws cannot silence the press.
    if (!clickSound.empty()) Engine::Current().GetSystem<AudioSystem>().PlayOneShot(clickSound, nullptr);
    Engine::Guard(this, "Click", [this] { onClick.Invoke(); });
}

}  // namespace engine
