/*
 * Looks up the level controller and its screens for the components that end a level, turning a
 * missing one into an exception.
 */
#include "game/gameplay/LevelScreens.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/PlayerPosition.h"

engine::GameObject& LevelScreen(const PlayerPosition& level, int index) {
    const auto& screens = level.allScreens;
    // The size is cast to int so that a negative index is compared as a signed number.
    if (index < 0 || index >= static_cast<int>(screens.size()))
        throw engine::DesignerValueError("allScreens of " + level.Describe() + " has no screen " +
                                         std::to_string(index));
    return screens[index].Checked();
}

PlayerPosition& SceneLevelController() {
    PlayerPosition* level = engine::GameObject::FindObjectOfType<PlayerPosition>();
    if (!level) throw engine::MissingReferenceError("The scene has no level controller (PlayerPosition)");
    return *level;
}
