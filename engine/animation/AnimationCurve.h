#pragma once

#include <initializer_list>
#include <vector>

#include "engine/animation/Keyframe.h"

namespace engine {

// A value over time given by keys, as designers draw speed factors and fades. Between two keys the
// curve is the cubic Hermite segment through both values with the first key's out-tangent and the
// second key's in-tangent; before the first key and after the last it holds their values.
// Single precision throughout. Plain value; any thread.
class AnimationCurve {
public:
    using IsDesignerRecord = void;

    // Kept ordered by time; scene files may list them in any order (Evaluate sorts a copy then).
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k);

    // 0 for a curve without keys.
    float Evaluate(float time) const;
};

}  // namespace engine
