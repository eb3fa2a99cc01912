#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Where a label's lines sit across its rectangle (always centred up and down).
enum class TextAlignment { Left, Center, Right };
constexpr TextAlignment LastEnumValue(TextAlignment) { return TextAlignment::Right; }

// A text label. Headless it holds what it shows; the desktop player draws it. Main thread only.
class Text : public Component {
public:
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1};
    float fontSize = 28;  // canvas units (pixels, times a CanvasScaler's scale)
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace engine
