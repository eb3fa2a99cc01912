/*
 * Ties a designer-set message to the button on the same object: Start hooks LogEvent to its
 * clicks, and each click writes the line to the log. Start throws when there is no button.
 */
#include "analytics/FirebaseAnalyticsEvent.h"

#include "analytics/EventLogging.h"
#include "engine/data/Register.h"

namespace VeltoScripts {

void FirebaseAnalyticsEvent::LogEvent() {
    WriteEventLine(firebaseEventMsg);
}

void FirebaseAnalyticsEvent::Start() {
    myButton = LogEventOnClicks(*this);
}

const bool FirebaseAnalyticsEvent::registered_ = [] {
    engine::RegisterComponent<FirebaseAnalyticsEvent>("VeltoScripts.FirebaseAnalyticsEvent")
        .Field("firebaseEventMsg", &FirebaseAnalyticsEvent::firebaseEventMsg)
        .Field("myButton", &FirebaseAnalyticsEvent::myButton)
        .Operation("LogEvent", &FirebaseAnalyticsEvent::LogEvent);
    return true;
}();

}  // namespace VeltoScripts
