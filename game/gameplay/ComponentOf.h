#pragma once

#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"

// The component of type T on the object; a MissingReferenceError naming both when there is none,
// which stops the current step the way an unset designer reference does.
template <class T>
T& ComponentOf(const engine::GameObject& object) {
    if (T* component = object.GetComponent<T>()) return *component;
    throw engine::MissingReferenceError("'" + object.Name() + "' has no " +
                                        engine::TypeRegistry::NameOf(typeid(T)));
}
