#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

// Pulses the Light on its object between dark grey (0.2, 0.2, 0.2) at whole even seconds of game
// time and pure red at odd seconds; every third red peak is heard as lightning and thunder. A
// second Light on the object is the lightning's flash: its intensity leaps at each strike and
// dies away within half a second (two flickers), and is 0 between strikes.
class lightiningEnvironment : public engine::Component {
public:
    // The flash's intensity `since` seconds after a strike.
    static float Flash(float since);

protected:
    void Update() override;

private:
    engine::Ref<engine::Light> light_;  // found once, kept while it stays
    engine::Ref<engine::Light> flash_;   // the object's second light, if any
    bool flashLooked_ = false;
    float struck_ = -1;                  // game time of the last strike
    int lastPeak_ = -1;                  // the last red peak passed, counted from the first
};
