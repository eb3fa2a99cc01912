#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

// Pulses the Light on its object between dark grey (0.2, 0.2, 0.2) at whole even seconds of game
// time and pure red at odd seconds.
class lightiningEnvironment : public engine::Component {
protected:
    void Update() override;

private:
    engine::Ref<engine::Light> light_;  // found once, kept while it stays
};
