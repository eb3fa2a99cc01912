#pragma once

#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

// Writes live objects in the object tree format that ObjectTreeReader reads: members left at their
// defaults are left out; every registered field of every registered component is written.
// References are written as paths from the first root; a reference to an object outside roots is
// written as none. Each such loss is a warning line. Main thread only.
class ObjectTreeWriter {
public:
    static nlohmann::ordered_json Write(const std::vector<GameObject*>& roots);
};

}  // namespace engine
