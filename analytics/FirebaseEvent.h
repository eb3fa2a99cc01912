#pragma once

#include <string>

#include "ads/core/EventLogPoints.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace VeltoScripts {

// Records a designer-named analytics event when something happens to its object: when the
// component is enabled, once before its first frame, when it is disabled, or on each click of
// the button on the same object (EventLogPoint). Main thread only.
class FirebaseEvent : public engine::Component {
private:
    // The event's name or message.
    std::string firebaseEventMsg;

public:
    EventLogPoints EventLogPoint = EventLogPoints::Start;

    // Writes "Msg: " followed by the event's message to the log, in every build.
    void LogEvent();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Filled before the first frame when the event point is Click.
    engine::Ref<engine::Button> myButton;

    static const bool registered_;
};

}  // namespace VeltoScripts
