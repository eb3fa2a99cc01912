#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

namespace runner {

// The runner's script of timed actions, a JSON list of items that each hold a "frame" (counted
// from 1, as Time::FrameCount does) and one action:
//   {"frame": N, "call": PATH, "component": TYPE, "operation": NAME, "argument": VALUE}
//   {"frame": N, "click": PATH}                      clicks the Button on that object
//   input, played by the engine's input system (see InputScript::FromJson):
//   {"frame": N, "axis": NAME, "value": X}, {"frame": N, "press" | "release": BUTTON},
//   {"frame": N, "pressKey" | "releaseKey": CODE}, {"frame": N, "pressPointer" | "releasePointer": N}
//
// Calls and clicks run at the start of their frame, after the frame's scene load and input took
// effect and before its Start and Update moments; those of one frame in the script's order. One
// that cannot be made (no such object, component, operation or button) is an error line.
// Main thread only.
class ScriptPlayer : public engine::EngineSystem {
public:
    struct Action {
        int frame = 1;
        bool click = false;     // a click of the object's Button; otherwise a call
        std::string object;     // object path
        std::string component;  // call: registered component type
        std::string operation;  // call
        nlohmann::json argument;  // call: null, a number, a truth value or a string
    };
    struct Script {
        std::vector<Action> actions;
        engine::InputScript input;
    };

    // Throws std::runtime_error naming the file and the item for a script it cannot play.
    static Script Read(const std::filesystem::path& file);
    // The same for a list already parsed; source names it in errors.
    static Script FromJson(const nlohmann::json& list, const std::string& source);

    void SetActions(std::vector<Action> actions);

    void BeginFrame() override;

private:
    void Call(const Action& action);
    void Click(const Action& action);

    std::vector<Action> actions_;  // by frame, script order within a frame
    size_t next_ = 0;
};

}  // namespace runner
