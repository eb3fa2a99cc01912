#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A light in the scene. Headless it holds its values; the desktop player lights with them.
// Main thread only.
class Light : public Component {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1;  // multiplier of the colour
};

}  // namespace engine
