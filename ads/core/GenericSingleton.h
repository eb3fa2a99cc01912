#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

// Base of a component type with one instance per run, found or created on demand, and optionally
// kept across scene loads. T is the deriving type itself:
//   class AnalyticsManager : public GenericSingleton<AnalyticsManager> { ... };
// A deriving type that overrides Awake calls GenericSingleton<T>::Awake() first and stops when the
// component has been destroyed by it. Its registration adds the base's fields:
//   GenericSingleton<X>::WithSingletonFields(engine::RegisterComponent<X>("NS.X")).Field(...)
// Main thread only.
template <class T>
class GenericSingleton : public engine::Component {
public:
    // By checking this all other copies of this script will be destroyed.
    bool IsSingelton = true;
    // The component's object persists across scene loads.
    bool IsPersistant = false;

    // The type's instance: the claimed one, else any component of the type in the loaded scenes,
    // else a new component on an object named after the type ("Namespace.Type"), found among the
    // active objects or created.
    static T* Instance() {
        if (!_instance->Get()) {
            T* found = engine::GameObject::FindObjectOfType<T>();
            if (!found) {
                const std::string name = QualifiedTypeName();
                engine::GameObject* holder = engine::GameObject::Find(name);
                if (!holder) holder = engine::GameObject::Create(name);
                found = holder->template AddComponent<T>();
            }
            _instance = found;
        }
        isInstanceCreated = true;
        return _instance->Get();
    }

    static engine::TypeBuilder<T> WithSingletonFields(engine::TypeBuilder<T> type) {
        type.template Field<bool>("isAwakeCalled", &GenericSingleton::isAwakeCalled);
        type.template Field<bool>("IsSingelton", &GenericSingleton::IsSingelton);
        type.template Field<bool>("IsPersistant", &GenericSingleton::IsPersistant);
        return type;
    }

protected:
    static inline engine::RunStatic<engine::Ref<T>> _instance;
    // Stays set for the rest of the run once an instance was claimed or asked for.
    static inline engine::RunStatic<bool> isInstanceCreated{false};

    // The creation steps have run for this component.
    bool isAwakeCalled = false;

    void OnApplicationQuit() override { _instance = engine::Ref<T>(); }

    void Awake() override {
        if (isAwakeCalled) return;
        Claim();
        if (IsDestroyed()) return;
        CheckForImmortality();
        isAwakeCalled = true;
    }

private:
    // The type's C++ name with its namespaces, written "Namespace.Type".
    static std::string QualifiedTypeName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
            name.replace(at, 2, ".");
        return name;
    }

    void Claim() {
        if (isInstanceCreated) {
            // The instance's own setting decides: it is the one whose other copies are destroyed.
            // Destroyed at once, so that a copy never starts or persists beside the instance.
            T* current = _instance->Get();
            if (current && current != this && current->IsSingelton) engine::GameObject::DestroyImmediate(this);
            return;
        }
        _instance = static_cast<T*>(this);
        isInstanceCreated = true;
    }

    void CheckForImmortality() {
        if (engine::Application::IsDebugBuild())
            engine::Log::Info("GenericSingleton.CheckForImmortality():  " + GetGameObject().Name());
        if (IsPersistant) engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    }
};

}  // namespace VeltoAdScripts
