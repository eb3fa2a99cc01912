#pragma once

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"

namespace engine {

// A draggable value between minValue and maxValue. Main thread only.
class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    // Raised with the new value when SetValue changes the stored value.
    DesignerEvent<float> onValueChanged;

    // The stored value, kept within minValue..maxValue as they are now.
    float Value() const;
    // Stores the value clamped to minValue..maxValue, then raises onValueChanged if it changed.
    void SetValue(float value);
    // Stores the clamped value without raising onValueChanged (scene files set it this way, so
    // loading a scene does not look like the player dragging the slider).
    void SetValueWithoutNotify(float value);

private:
    float Clamped(float value) const;
    float value_ = 0;
};

}  // namespace engine
