#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class InputEventKind {
    Axis,            // axis `name` holds `value` from this frame on
    ButtonPress,     // named button `name`
    ButtonRelease,
    KeyPress,        // key `code`
    KeyRelease,
    PointerPress,    // pointer (mouse) button `code`, 0 the primary
    PointerRelease,
};

// One change of input, taking effect at the start of engine frame `frame` (the first frame run
// is 1).
struct InputEvent {
    uint64_t frame = 0;
    InputEventKind kind = InputEventKind::Axis;
    std::string name;
    int code = 0;
    float value = 0;
};

}  // namespace engine
