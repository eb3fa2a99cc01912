#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace VeltoAdScripts {

// The framework's resources by name: its configuration assets and object templates. A name yields
// what a test (or the product) provided for this run, else the asset of that name in the engine's
// resource store, else the default its type registered (a fresh asset, or a template of a default
// object), else nothing. Each resource is made once per
// run and kept, so every reader shares the same object. Main thread only.
class AdResources {
public:
    using Factory = std::function<std::shared_ptr<engine::Object>()>;

    // Registers the default of a name; during static initialisation.
    static bool AddDefault(const std::string& name, Factory factory);
    // For the current run, the resource of that name comes from factory; a null factory makes it
    // missing. A copy made earlier in the run is dropped.
    static void Provide(const std::string& name, Factory factory);

    // The resource of that name; nullptr when missing or of another type.
    static std::shared_ptr<engine::Object> LoadObject(const std::string& name);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadObject(name));
    }
};

}  // namespace VeltoAdScripts
