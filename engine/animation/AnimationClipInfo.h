#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEventInfo.h"
#include "engine/core/Math.h"

namespace engine {

// One animated value of a clip: a curve over the clip's time for a property of the transform at
// path (below the Animation's object, "" for the object itself). Properties: "localPosition.x",
// ".y", ".z", "localEulerAngles.x", ".y", ".z" (degrees), "localScale.x", ".y", ".z".
struct AnimationCurveBinding {
    using IsDesignerRecord = void;

    std::string path;
    std::string property;
    AnimationCurve curve;
};

// A named clip of an Animation: its length in seconds, whether it loops, its events, how far it
// moves its object (local axes, metres; zero for none), and the curves that pose the object's
// parts while it plays.
struct AnimationClipInfo {
    using IsDesignerRecord = void;

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<AnimationEventInfo> events;
    Vector3 move{0, 0, 0};
    std::vector<AnimationCurveBinding> curves;
};

}  // namespace engine
