#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/ObjectPlan.h"

namespace engine {

// Reads object trees as scene and template files write them, and checks them completely before
// anything is created:
//   {"name": "Panel", "tag": "Untagged", "active": true, "position": [x, y, z],
//    "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Text", "enabled": true, "fields": {...}}], "children": [...]}
// Only "name" is required. Errors are DataFileError with the object path, component and field
// filled in; the caller adds the file. Main thread only (checking loads referenced assets).
class ObjectTreeReader {
public:
    // One object and its children. parentPath is the parent's path within the file, empty for a
    // root; index is the object's place among its siblings, for errors about an unnamed object.
    static ObjectPlan ReadObject(const nlohmann::json& value, const std::string& parentPath, size_t index);
    // A list of root objects (a scene's "objects").
    static std::vector<ObjectPlan> ReadRoots(const nlohmann::json& value);

    // Reads every component's field values against detached instances: value kinds, references to
    // objects and components within roots, references to assets and templates (loaded into the
    // resource store). Creates no object in the engine.
    static void CheckValues(const std::vector<ObjectPlan>& roots);
};

}  // namespace engine
