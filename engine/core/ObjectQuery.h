#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// The first component of type T on an object active in the loaded scenes, in creation order of
// the objects; nullptr when there is none. Disabled components count. Main thread only.
template <class T>
T* FindObjectOfType() {
    for (const auto& object : Engine::Current().Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
