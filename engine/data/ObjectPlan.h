#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

struct TypeInfo;

// One object of a scene or template file, read and checked but not created: the plan that the
// builder turns into a GameObject. Plain data; any thread.
struct ObjectPlan {
    struct ComponentPlan {
        std::string type;
        const TypeInfo* info = nullptr;  // the registered component type (never null once read)
        bool enabled = true;
        nlohmann::json fields = nlohmann::json::object();  // field name -> value as written
    };

    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    Vector3 position{0, 0, 0};  // local, metres
    Vector3 rotation{0, 0, 0};  // local Euler angles, degrees
    Vector3 scale{1, 1, 1};
    std::vector<ComponentPlan> components;
    std::vector<ObjectPlan> children;

    // The object at a path of names ("Canvas/Panel/Button", a leading '/' allowed) among roots:
    // the first object of that name at each level. nullptr when missing.
    static const ObjectPlan* Find(const std::vector<ObjectPlan>& roots, std::string_view path);
};

}  // namespace engine
