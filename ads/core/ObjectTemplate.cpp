#include "ads/core/ObjectTemplate.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace VeltoAdScripts {

ObjectTemplate::ObjectTemplate(std::string name, Builder build) : build_(std::move(build)) { SetName(std::move(name)); }

engine::GameObject* ObjectTemplate::Instantiate() const {
    engine::Engine& engine = engine::Engine::Current();
    // The build defers the components' moments until the recipe has set their fields.
    engine.BeginBuild();
    engine::GameObject* root = nullptr;
    try {
        root = engine::GameObject::Create(Name());
        if (build_) build_(*root);
    } catch (...) {
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return root;
}

}  // namespace VeltoAdScripts
