#pragma once

namespace engine {
class GameObject;
}
class PlayerPosition;

// The level controller's screen at index (1 in play, 3 level failed, 5 failure, ...), for the
// components that end a level. A screen the level lacks is a DesignerValueError naming allScreens.
engine::GameObject& LevelScreen(const PlayerPosition& level, int index);

// The level controller of the scene: the first PlayerPosition, or a MissingReferenceError.
PlayerPosition& SceneLevelController();
