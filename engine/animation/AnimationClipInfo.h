#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEventInfo.h"

namespace engine {

// A named clip of an Animation: its length in seconds, whether it loops, and its events.
struct AnimationClipInfo {
    using IsDesignerRecord = void;

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEventInfo> events;
};

}  // namespace engine
