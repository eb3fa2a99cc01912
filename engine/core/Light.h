#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Directional: the sun, shining along the object's forward, casting shadows. Point: a lamp at the
// object's position that lights what lies within `range` metres, fading to nothing at the range.
enum class LightType { Directional, Point };
constexpr LightType LastEnumValue(LightType) { return LightType::Point; }

// A light in the scene. Headless it holds its values; the desktop player lights with them.
// Main thread only.
class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;  // multiplier of the colour
    float range = 10;     // metres, for a point light
};

}  // namespace engine
