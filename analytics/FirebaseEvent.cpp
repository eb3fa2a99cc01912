/*
 * Writes the configured message at the moment EventLogPoint selects: each lifecycle method
 * compares that value with its own and otherwise does nothing.
 */
#include "analytics/FirebaseEvent.h"

#include "analytics/EventLogging.h"
#include "engine/data/Register.h"

namespace VeltoScripts {

void FirebaseEvent::LogEvent() {
    WriteEventLine(firebaseEventMsg);
}

void FirebaseEvent::OnEnable() {
    if (EventLogPoint == EventLogPoints::OnEnable) LogEvent();
}

// The button is looked up for Click alone, so an object without one throws here only under that
// choice.
void FirebaseEvent::Start() {
    if (EventLogPoint == EventLogPoints::Start)
        LogEvent();
    else if (EventLogPoint == EventLogPoints::Click)
        myButton = LogEventOnClicks(*this);
}

void FirebaseEvent::OnDisable() {
    if (EventLogPoint == EventLogPoints::OnDisable) LogEvent();
}

const bool FirebaseEvent::registered_ = [] {
    engine::RegisterComponent<FirebaseEvent>("VeltoScripts.FirebaseEvent")
        .Field("firebaseEventMsg", &FirebaseEvent::firebaseEventMsg)
        .Field("EventLogPoint", &FirebaseEvent::EventLogPoint)
        .Field("myButton", &FirebaseEvent::myButton)
        .Operation("LogEvent", &FirebaseEvent::LogEvent);
    return true;
}();

}  // namespace VeltoScripts
