/*
 * Finds the level controller and its screens, throwing where a caller would otherwise get nothing
 * usable: a missing controller, a bad index or an unset screen.
 */
#include "game/gameplay/DesignerList.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/PlayerPosition.h"

engine::GameObject& LevelScreen(const PlayerPosition& level, int index) {
    return ListElement(level.allScreens, index, "allScreens").Checked();
}

PlayerPosition& SceneLevelController() {
    PlayerPosition* level = engine::GameObject::FindObjectOfType<PlayerPosition>();
    if (!level) throw engine::MissingReferenceError("The scene has no level controller (PlayerPosition)");
    return *level;
}
