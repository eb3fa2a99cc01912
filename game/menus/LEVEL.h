#pragma once

#include "engine/core/Component.h"

// The level-completion object of a level scene. Its object is inactive while the level is played
// and is activated by the level-complete events. The first time it becomes active it records the
// completion ("LevelComplete", "Completepict" + level number), pays the level's prize into
// "Currency", hides the in-play screen and, 2 s of game time later, shows the completion screen,
// or in the scenes "Level 1" to "Level 3" the rating prompt, whose buttons it handles. It acts
// once per object: a second activation in the same scene repeats nothing.
class LEVEL : public engine::Component {
public:
    // Shows the rating prompt (screen 6) in "Level 1" to "Level 3", else the completion screen (4).
    void lvl();
    // Opens the product's store page.
    void RateUs();
    // Opens the maker's developer page and closes the rating prompt.
    void MoreGames();
    // Closes the rating prompt.
    void BackBtn();

protected:
    void Start() override;
};
