#pragma once

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/RunStatic.h"

// A key object of a level: once the second key has been picked up it raises keyPickUp and hides.
// Runs before Spikes in every frame, which moves the flag on from 1 to 2.
class KEy : public engine::Component {
public:
    // 0: no key event; 1: the second key ("Key2") has just been picked up; 2: the spikes
    // component has handled that pick-up. Starts at 0 with the process and is never reset, so
    // it keeps its value across scene loads and level restarts.
    inline static engine::RunStatic<int> Key{0};
    engine::UnityEvent keyPickUp;

protected:
    void Update() override;
};
