#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

// Pulses the Light on its object between dark grey (0.2, 0.2, 0.2) at whole even seconds of game
// time and pure red at odd seconds; every third red peak is heard as lightning and thunder.
class lightiningEnvironment : public engine::Component {
protected:
    void Update() override;

private:
    engine::Ref<engine::Light> light_;  // found once, kept while it stays
    int lastPeak_ = -1;                  // the last red peak passed, counted from the first
};
