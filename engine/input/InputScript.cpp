/*
 * Builds a list of input events sorted by frame, through chained calls or from JSON. The typed
 * methods all end in Add, the one place that inserts, so the list stays in the order
 * InputSystem::BeginFrame needs to walk it with a single index. FromJson checks each item before
 * adding it and throws on the first bad one, so a caller never gets half a script.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

namespace engine {

InputScript& InputScript::Add(InputEvent event) {
    // Kept sorted by frame; upper_bound keeps events of one frame in the order they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.frame,
                               [](uint64_t frame, const InputEvent& e) { return frame < e.frame; });
    // With events at frames 1, 3, 3 and 5, a new one for frame 3 goes in at index 3, just before
    // the 5.
    events_.insert(at, std::move(event));
    return *this;
}

InputScript& InputScript::SetAxis(uint64_t frame, const std::string& axis, float value) {
    return Add({frame, InputEventKind::Axis, axis, 0, value});
}
InputScript& InputScript::PressButton(uint64_t frame, const std::string& button) {
    return Add({frame, InputEventKind::ButtonPress, button, 0, 0});
}
InputScript& InputScript::ReleaseButton(uint64_t frame, const std::string& button) {
    return Add({frame, InputEventKind::ButtonRelease, button, 0, 0});
}
InputScript& InputScript::PressKey(uint64_t frame, int keyCode) {
    return Add({frame, InputEventKind::KeyPress, {}, keyCode, 0});
}
InputScript& InputScript::ReleaseKey(uint64_t frame, int keyCode) {
    return Add({frame, InputEventKind::KeyRelease, {}, keyCode, 0});
}
InputScript& InputScript::PressPointer(uint64_t frame, int pointerButton) {
    return Add({frame, InputEventKind::PointerPress, {}, pointerButton, 0});
}
InputScript& InputScript::ReleasePointer(uint64_t frame, int pointerButton) {
    return Add({frame, InputEventKind::PointerRelease, {}, pointerButton, 0});
}

InputScript InputScript::FromJson(const nlohmann::json& list) {
    if (!list.is_array()) throw std::invalid_argument("an input script is a list of events");
    InputScript script;
    for (size_t i = 0; i < list.size(); i++) {
        const nlohmann::json& item = list[i];
        const std::string where = "input event " + std::to_string(i) + ": ";
        // The test for the key comes first because operator[] on a const object needs it to exist.
        // An unsigned frame too large for int64_t turns negative in the conversion, so it is
        // refused too.
        if (!item.is_object() || !item.contains("frame") || !item["frame"].is_number_integer() ||
            item["frame"].get<int64_t>() < 1)
            throw std::invalid_argument(where + "needs a \"frame\" of 1 or more");
        const uint64_t frame = item["frame"].get<uint64_t>();
        auto name = [&](const char* key) {
            if (!item[key].is_string()) throw std::invalid_argument(where + "\"" + key + "\" must be a name");
            return item[key].get<std::string>();
        };
        auto code = [&](const char* key) {
            // An unsigned 18446744073709551615 reads as -1 through int64_t and would pass
            // in_range, so unsigned values are also checked against INT32_MAX.
            if (!item[key].is_number_integer() || !std::in_range<int>(item[key].get<int64_t>()) ||
                (item[key].is_number_unsigned() && item[key].get<uint64_t>() > INT32_MAX))
                throw std::invalid_argument(where + "\"" + key + "\" must be an integer");
            return item[key].get<int>();
        };
        // The first key found in this order decides the kind: an item with both "axis" and "press"
        // sets the axis, and its press is ignored.
        if (item.contains("axis")) {
            // Writing the limit as a negated <= also refuses NaN, which fails every such
            // comparison. A value such as 1e39 is a number but does not fit a float, so it stops
            // here, before the narrowing below.
            if (!item.contains("value") || !item["value"].is_number() ||
                !(std::abs(item["value"].get<double>()) <= std::numeric_limits<float>::max()))
                throw std::invalid_argument(where + "an axis needs a numeric \"value\"");
            script.SetAxis(frame, name("axis"), item["value"].get<float>());
        } else if (item.contains("press")) {
            script.PressButton(frame, name("press"));
        } else if (item.contains("release")) {
            script.ReleaseButton(frame, name("release"));
        } else if (item.contains("pressKey")) {
            script.PressKey(frame, code("pressKey"));
        } else if (item.contains("releaseKey")) {
            script.ReleaseKey(frame, code("releaseKey"));
        } else if (item.contains("pressPointer")) {
            script.PressPointer(frame, code("pressPointer"));
        } else if (item.contains("releasePointer")) {
            script.ReleasePointer(frame, code("releasePointer"));
        } else {
            throw std::invalid_argument(where +
                                        "needs one of axis, press, release, pressKey, releaseKey, pressPointer, "
                                        "releasePointer");
        }
    }
    return script;
}

}  // namespace engine
