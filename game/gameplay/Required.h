#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

// The component of type T on object, or a MissingReferenceError naming both: a scene object that
// lacks a part the game needs stops the current step instead of being used as none.
template <class T>
T& RequireComponent(const engine::GameObject& object) {
    T* component = object.GetComponent<T>();
    if (!component)
        throw engine::MissingReferenceError("'" + object.Name() + "' has no " +
                                            engine::TypeRegistry::NameOf(typeid(T)));
    return *component;
}

// The same, kept in `kept` after the first search and searched again once it reads as none (the
// component was destroyed). Components join the end of an object's list, so while the kept one
// lives it is still the first of its type.
template <class T>
T& RequireComponent(const engine::GameObject& object, engine::Ref<T>& kept) {
    T* component = kept.Get();
    if (!component || &component->GetGameObject() != &object) kept = component = &RequireComponent<T>(object);
    return *component;
}
