#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEventInfo.h"
#include "engine/core/Math.h"

namespace engine {

// A named clip of an Animation: its length in seconds, whether it loops, its events, and how far
// it moves its object (local axes, metres; zero for none).
struct AnimationClipInfo {
    using IsDesignerRecord = void;

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEventInfo> events;
    Vector3 move{0, 0, 0};
};

}  // namespace engine
