#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A picture on a canvas, optionally a filled bar. Headless it holds its state; the desktop player
// draws it. Main thread only.
class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    std::string sprite;  // resource name; empty draws a plain rectangle
    // Whether the picture takes pointer presses (and so hides what lies under it from them); a
    // crosshair or a decoration sets it false.
    bool raycastTarget = true;

    // The filled part of the bar, 0 (empty) to 1 (full).
    float FillAmount() const { return fillAmount_; }
    // A value below 0 stores 0 and above 1 stores 1; anything else is stored as given, so bars
    // moved by repeated float steps fill or empty on exactly the frame float arithmetic says.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

}  // namespace engine
