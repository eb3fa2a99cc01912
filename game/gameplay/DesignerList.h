#pragma once

#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"

class PlayerPosition;
namespace engine {
class GameObject;
}

// Element index of a designer-set list, as stored; an index outside the list is a
// DesignerValueError naming the field, so a bad scene value stops the step instead of reading out
// of bounds. For a list of references, Checked() on the result reports an unset element.
template <class T>
const T& ListElement(const std::vector<T>& list, int index, const std::string& field) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        throw engine::DesignerValueError(field + " has no element " + std::to_string(index) + " (it has " +
                                         std::to_string(list.size()) + ")");
    return list[static_cast<size_t>(index)];
}

// The level controller's screen at index (1 in play, 3 level failed, 5 failure, ...), for the
// components that end a level.
engine::GameObject& LevelScreen(const PlayerPosition& level, int index);

// The scene's level controller: the first PlayerPosition, or a MissingReferenceError.
PlayerPosition& SceneLevelController();
