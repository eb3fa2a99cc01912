#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/InputEvent.h"

namespace engine {

// Scripted input for tests and the headless runner: changes of axes, buttons, keys and pointer
// buttons at given engine frames (the first frame run is 1). Hand it to InputSystem::SetScript.
// Events of one frame apply in the order they were added. Plain value; any thread.
class InputScript {
public:
    InputScript& SetAxis(uint64_t frame, const std::string& axis, float value);
    InputScript& PressButton(uint64_t frame, const std::string& button);
    InputScript& ReleaseButton(uint64_t frame, const std::string& button);
    InputScript& PressKey(uint64_t frame, int keyCode);
    InputScript& ReleaseKey(uint64_t frame, int keyCode);
    InputScript& PressPointer(uint64_t frame, int pointerButton);
    InputScript& ReleasePointer(uint64_t frame, int pointerButton);
    InputScript& Add(InputEvent event);

    // Events ordered by frame, then by the order they were added.
    const std::vector<InputEvent>& Events() const { return events_; }

    // The runner's file form: a list of objects, each with "frame" and one of
    //   "axis" (with "value"), "press", "release" (button names), "pressKey", "releaseKey" (key
    //   codes), "pressPointer", "releasePointer" (pointer buttons).
    // Throws std::invalid_argument naming the item and what is wrong.
    static InputScript FromJson(const nlohmann::json& list);

private:
    std::vector<InputEvent> events_;
};

}  // namespace engine
