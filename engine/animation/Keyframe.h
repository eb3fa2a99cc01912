#pragma once

namespace engine {

// One key of an AnimationCurve: a value at a time, with the slopes (value per unit of time) the
// curve has just before and just after it.
struct Keyframe {
    using IsDesignerRecord = void;

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    // A key from time and value alone has flat tangents.
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

}  // namespace engine
