#pragma once

#include <string>

namespace runner {

// Where the runner's scripted "axis", "button" and "key" actions go: the input kit's scripted
// device. A value set stays until the script sets another. Called on the main thread at the start
// of the action's frame, before any Start or Update of that frame.
class ScriptedInputSink {
public:
    virtual ~ScriptedInputSink() = default;
    // A named axis ("Horizontal", "Vertical", "Mouse X", "Mouse Y"), usually in [-1, 1].
    virtual void SetAxis(const std::string& name, float value) = 0;
    // A named button ("Jump"), held down until released.
    virtual void SetButton(const std::string& name, bool down) = 0;
    // A key by the name the script gives ("Escape"; a key code number arrives as its decimal text).
    virtual void SetKey(const std::string& key, bool down) = 0;
};

}  // namespace runner
