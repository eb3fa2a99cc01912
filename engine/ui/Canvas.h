#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of a piece of user interface. Its enabled flag shows or hides everything under it; a
// root canvas covers the whole screen (see RectTransform). Main thread only.
class Canvas : public Component {
public:
    // Canvases with a higher order are drawn over lower ones.
    int sortingOrder = 0;
};

}  // namespace engine
