#pragma once

#include <string>

namespace engine {

// A call made by a clip when its time passes `time` (seconds into the clip): the registered
// operation `operation` on every component of the clip's object that has one. The argument is
// picked by what the receiving operation takes: an int gets intParameter, a float floatParameter,
// a truth value intParameter != 0, a string stringParameter, an object none.
struct AnimationEventInfo {
    using IsDesignerRecord = void;

    float time = 0;
    std::string operation;
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
};

}  // namespace engine
