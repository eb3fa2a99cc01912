#pragma once

#include "engine/core/Component.h"

// The spikes of the bell level. For now it holds only the process-wide spike flag; the spike
// board's behaviour comes next.
class Spikes : public engine::Component {
public:
    // 1 while spikes placed on the throne wait for the seated king to spring them; 0 otherwise.
    // Starts at 0 with the process and is never reset by a scene start, so an unsprung placement
    // carries over into the next level scene.
    inline static int spikeint = 0;
};
