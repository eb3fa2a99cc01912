/*
 * Keeps a number within limits that may change at any time. The value is clamped when stored and
 * again when read, because minValue and maxValue are public and can move after the store.
 */
#include "engine/ui/Slider.h"

#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Operation("SetValue", &Slider::SetValue);
    return true;
}();
}  // namespace

float Slider::Clamped(float value) const {
    if (value < minValue) value = minValue;
    if (value > maxValue) value = maxValue;
    return value;
}

float Slider::Value() const { return Clamped(value_); }

void Slider::SetValue(float value) {
    // Compares clamped values: at a maximum of 1, SetValue(5) on a slider already at 1 raises
    // nothing.
    const float before = Value();
    SetValueWithoutNotify(value);
    if (Value() != before) onValueChanged.Invoke(Value());
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamped(value); }

}  // namespace engine
