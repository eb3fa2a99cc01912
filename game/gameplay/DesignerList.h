#pragma once

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

class PlayerPosition;
namespace engine {
class GameObject;
}

// The element at index of a designer list of references, or a DesignerValueError naming the
// field; an element that is none is a MissingReferenceError.
template <class T>
T& ListElement(const std::vector<engine::Ref<T>>& list, int index, const std::string& field) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw engine::DesignerValueError(field + " has no element " + std::to_string(index) + " (it has " +
                                         std::to_string(list.size()) + ")");
    return list[index].Checked();
}

// The level controller's screen at index (1 in play, 3 level failed, 5 failure, ...), for the
// components that end a level.
engine::GameObject& LevelScreen(const PlayerPosition& level, int index);

// The scene's level controller: the first PlayerPosition, or a MissingReferenceError.
PlayerPosition& SceneLevelController();
