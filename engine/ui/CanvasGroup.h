#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and locks a piece of user interface and everything under it. Main thread only.
class CanvasGroup : public Component {
public:
    float alpha = 1;             // 0 transparent .. 1 opaque, multiplied into what is drawn
    bool interactable = true;    // false makes every button below non-interactable
    bool blocksRaycasts = true;  // false lets pointer presses pass through to what lies behind
};

}  // namespace engine
