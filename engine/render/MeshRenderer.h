#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws the object's MeshFilter in a flat colour, lit by the scene's light. Alpha below 1 draws it
// translucent. Disabled (or on an inactive object) it draws nothing. Main thread only.
class MeshRenderer : public Component {
public:
    Color color{1, 1, 1, 1};
};

}  // namespace engine
