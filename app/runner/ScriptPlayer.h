#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace runner {

class ScriptedInputSink;

// Plays a script of timed actions: each runs at the start of its frame (frames counted from 1, as
// Time::FrameCount does), after that frame's scene load took effect and before its Start and
// Update moments; actions of one frame run in the script's order. A call that cannot be made
// (no such object, component or operation) is an error line. Main thread only.
class ScriptPlayer : public engine::EngineSystem {
public:
    struct Action {
        int frame = 1;
        std::string kind;       // "call", "click", "axis", "button", "key"
        std::string object;     // call, click: object path
        std::string component;  // call: registered component type
        std::string operation;  // call
        nlohmann::json argument;  // call: null, a number, a truth value or a string
        std::string name;       // axis, button: name; key: key
        float value = 0;        // axis
        bool down = false;      // button, key
    };

    // Reads a script file: a JSON list of actions (see the runner's usage text). Throws
    // std::runtime_error naming the file and the action for a script it cannot play.
    static std::vector<Action> Read(const std::filesystem::path& file);

    void SetActions(std::vector<Action> actions);
    // Where axis, button and key actions go; without one they are warning lines.
    void SetInputSink(ScriptedInputSink* sink) { input_ = sink; }

    void BeginFrame() override;

private:
    void Run(const Action& action);
    void Call(const Action& action);
    void Click(const Action& action);

    std::vector<Action> actions_;  // by frame, script order within a frame
    size_t next_ = 0;
    ScriptedInputSink* input_ = nullptr;
};

}  // namespace runner
