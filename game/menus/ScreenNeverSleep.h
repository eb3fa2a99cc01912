#pragma once

#include "engine/core/Component.h"

// Keeps the device screen from dimming or locking while its scene runs.
class ScreenNeverSleep : public engine::Component {
protected:
    void Start() override;
};
