#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace VeltoScripts {

// Writes an analytics event line. Event lines are written in every build, release included.
inline void WriteEventLine(const std::string& message) {
    engine::Log::Info("Msg: " + message);
}

// Adds event.LogEvent() to the click listeners of the button on the event component's own object
// and returns that button. Throws engine::MissingReferenceError when the object has no button.
// The listener holds the component weakly: once the component is gone, clicks record nothing.
template <class Event>
engine::Button* LogEventOnClicks(Event& event) {
    auto* button = event.template GetComponent<engine::Button>();
    if (!button)
        throw engine::MissingReferenceError("There is no Button on '" +
                                            event.GetGameObject().Name() + "'");
    engine::Ref<Event> self(&event);
    button->onClick.AddListener([self] {
        if (Event* live = self.Get()) live->LogEvent();
    });
    return button;
}

}  // namespace VeltoScripts
