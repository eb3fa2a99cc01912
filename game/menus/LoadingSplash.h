#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Text;
}

// Cycles a loading label through its texts, one every half second of game time.
class LoadingSplash : public engine::Component {
public:
    static constexpr float TextSeconds = 0.5f;

    engine::Ref<engine::Text> loading;
    std::vector<std::string> TextArray;
    int index = 0;            // the next text to show
    bool textcontrol = false;  // true when a new cycle may start

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Fade();
};
