/*
 * Evaluates a curve of keys at a given time and registers the key and curve records for designer
 * data. Evaluate orders the keys if needed, clamps outside their range, finds the two keys around
 * the time and blends them with the cubic Hermite weights.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Register.h"

namespace engine {

namespace {
const bool registered = [] {
    RegisterRecord<Keyframe>("Keyframe")
        .Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent);
    RegisterRecord<AnimationCurve>("AnimationCurve").Field("keys", &AnimationCurve::keys);
    return true;
}();

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {
    // Stable, so keys sharing a time keep their listed order, which decides the values on either
    // side of the jump they make.
    std::stable_sort(keys.begin(), keys.end(), ByTime);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    const std::vector<Keyframe>* k = &keys;
    std::vector<Keyframe> sorted;
    // Ordered keys cost only this check; unordered ones are copied and sorted on each call, as a
    // const method leaves the list alone.
    if (!std::is_sorted(keys.begin(), keys.end(), ByTime)) {
        sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(), ByTime);
        k = &sorted;
    }
    const Keyframe& first = k->front();
    const Keyframe& last = k->back();
    // Written as a negation so that a NaN time also ends here.
    if (!(time > first.time)) return first.value;
    if (!(time < last.time)) return last.value;
    // The two returns above guarantee a key on both sides, with a.time <= time < b.time, so dt is
    // above 0 even among duplicate times.
    auto next = std::upper_bound(k->begin(), k->end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.time - a.time;
    // An infinite tangent makes the segment a step that holds the first key's value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so dt scales them to the segment. Flat keys (0, 0) and
    // (1, 10) at time 0.25 give h01 = 0.15625 and the result 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
