#pragma once

#include "engine/core/Component.h"
#include <string>

#include "engine/core/DesignerEvent.h"

namespace engine {

// A pressable control. Presses come from the desktop player's pointer or from the headless
// runner's script, both through Click(). Main thread only.
class Button : public Component {
public:
    bool interactable = true;
    UnityEvent onClick;
    // The clip a press that raises onClick is heard by (from the interface, through the global
    // audio pause, under the "Sound" switch); empty: none.
    std::string clickSound = "Click";

    // A press: sounds its click and raises onClick when the button is interactable and active and
    // enabled; otherwise nothing happens. The press is the engine calling into components, so an exception from a
    // listener is written to the log as an error naming this button and the click, and Click
    // returns normally.
    void Click();

    // Its own flag, and no enabled canvas group on this object or above it switched off.
    bool IsInteractable() const;
};

}  // namespace engine
