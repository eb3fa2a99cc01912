#pragma once

#include "engine/core/Component.h"

// A key object of a level. For now it holds only the process-wide key flag, which the level
// controller writes when the second key is picked up; the key's own behaviour comes next.
class KEy : public engine::Component {
public:
    // 0: no key event; 1: the second key ("Key2") has just been picked up; 2: the spikes
    // component has handled that pick-up. Starts at 0 with the process and is never reset, so
    // it keeps its value across scene loads and level restarts.
    inline static int Key = 0;
};
