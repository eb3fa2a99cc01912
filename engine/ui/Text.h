#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A text label. Headless it holds what it shows; the desktop player draws it. Main thread only.
class Text : public Component {
public:
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1};
    float fontSize = 28;  // pixels; the desktop player centres the label in its rectangle
};

}  // namespace engine
