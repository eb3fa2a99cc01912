#pragma once

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Object paths as scene files, listeners and the runner's scripts name objects: names separated
// by '/' ("Canvas/Panel/Button"), a leading '/' allowed, the first object of that name at each
// level. Main thread only.
class ObjectPath {
public:
    // The object at path among roots and their descendants; nullptr when missing.
    static GameObject* Find(const std::vector<GameObject*>& roots, std::string_view path);
    // The same among the root objects of the loaded scenes and those kept across loads, in
    // creation order.
    static GameObject* FindLoaded(std::string_view path);
};

}  // namespace engine
