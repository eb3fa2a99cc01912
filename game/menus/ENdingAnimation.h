#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Animation;
}

// Runs the ending scene: two figures play a fixed timeline of "Idle" and "Running" clips, and
// after 50 s of game time the game returns to the menu (build index 2) unless the player leaves
// earlier through the back or rating button (build index 1).
class ENdingAnimation : public engine::Component {
public:
    engine::Ref<engine::Animation> player;
    engine::Ref<engine::Animation> partner;

    // Opens the product's store page, then loads build index 1.
    void RateUs();
    // Writes 0 to "LevelComplete", then loads build index 1.
    void BackBtn();

protected:
    void Start() override;

private:
    engine::Routine Clips();
    engine::Routine BackToMenu();
    void CrossFadeBoth(const char* clip);
    void Leave();

    engine::RoutineHandle backToMenu_;
};
