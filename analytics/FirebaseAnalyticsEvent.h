#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace VeltoScripts {

// Records a designer-named analytics event on each click of the button on the same object.
// Main thread only.
class FirebaseAnalyticsEvent : public engine::Component {
public:
    // Writes "Msg: " followed by the event's message to the log, in every build.
    void LogEvent();

protected:
    void Start() override;

private:
    // The event's name or message.
    std::string firebaseEventMsg;
    // Filled before the first frame.
    engine::Ref<engine::Button> myButton;

    static const bool registered_;
};

}  // namespace VeltoScripts
