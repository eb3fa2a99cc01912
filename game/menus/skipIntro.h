#pragma once

#include "engine/core/Component.h"

// The intro of the first scene: it hands on to build index 1 after 14 s of game time, or at once
// to build index 2 when the player skips.
class skipIntro : public engine::Component {
public:
    static constexpr float IntroSeconds = 14.0f;

    void ChangeScene();
    void SKIP();

protected:
    void Start() override;
};
