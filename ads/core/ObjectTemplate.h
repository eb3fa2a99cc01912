#pragma once

#include <functional>
#include <string>

#include "engine/data/Asset.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace VeltoAdScripts {

// A named recipe for an object: each copy is a new object in the active scene, named after the
// template, whose components the recipe adds and sets up as the designer authored them.
class ObjectTemplate : public engine::Asset {
public:
    using Builder = std::function<void(engine::GameObject& root)>;

    ObjectTemplate(std::string name, Builder build);

    // A new copy. The creation and enable moments of its components run when the copy is complete,
    // before this returns (so after the recipe set their fields). Main thread only.
    engine::GameObject* Instantiate() const;

private:
    Builder build_;
};

}  // namespace VeltoAdScripts
