#pragma once

#include <string>
#include <vector>

#include "engine/data/ObjectPlan.h"

namespace engine {

class GameObject;

// Creates the objects of checked object trees (see ObjectTreeReader) in the current engine.
// Everything is created inside one engine build: objects, transforms, components, then every field
// (references resolve against the new objects by their paths within roots); the creation and
// enable moments run when the build closes, so they see every field set. Main thread only.
class ObjectTreeBuilder {
public:
    // Returns the new root objects, in the order of roots, under parent when given (in parent's
    // scene), otherwise in the active scene. When a field is still refused (an asset that was
    // released since the check), everything created is destroyed before any moment ran and the
    // DataFileError is thrown on.
    static std::vector<GameObject*> Build(const std::vector<ObjectPlan>& roots, GameObject* parent = nullptr);
};

}  // namespace engine
