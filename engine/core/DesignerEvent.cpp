#include "engine/core/DesignerEvent.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Objects themselves are listener targets too ("component": "GameObject"), as a designer wires a
// button to show or hide a panel.
const bool registered = [] {
    RegisterRecord<GameObject>("GameObject").Operation("SetActive", &GameObject::SetActive);
    return true;
}();

OperationArgument ReadArgument(const nlohmann::json& j) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    throw FieldError("an argument must be a number, a truth value or a string");
}
}  // namespace

PersistentCall ReadPersistentCall(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {target, component, operation, argument}");
    auto str = [&](const char* key) -> std::string {
        if (!j.contains(key) || !j[key].is_string()) throw FieldError(std::string("missing '") + key + "'");
        return j[key].get<std::string>();
    };
    PersistentCall call;
    call.operation = str("operation");
    call.argument = ReadArgument(j.value("argument", nlohmann::json()));
    const TypeInfo* type = TypeRegistry::Find(str("component"));
    if (!type) throw FieldError("unknown type '" + j["component"].get<std::string>() + "'");
    if (!type->MatchOperation(call.operation, call.argument))
        throw FieldError(type->FindOperation(call.operation)
                             ? type->name + "." + call.operation + " takes another kind of argument"
                             : type->name + " has no operation '" + call.operation + "'");
    if (j.contains("asset")) {
        auto asset = ctx.ResolveAsset(type->name, str("asset"));
        if (!asset) throw FieldError("no " + type->name + " asset named '" + j["asset"].get<std::string>() + "'");
        call.target = asset.get();
        return call;
    }
    const std::string path = str("target");
    GameObject* object = ctx.ResolveObject(path);
    if (!object) throw FieldError("no object at path '" + path + "'");
    if (type->type == typeid(GameObject)) {
        call.target = object;
        return call;
    }
    Object* c = ctx.ResolveComponent(path, [type](Object& o) { return type->cast && type->cast(o); });
    if (!c) throw FieldError("object '" + path + "' has no " + type->name);
    call.target = c;
    return call;
}

nlohmann::json WritePersistentCall(const PersistentCall& call, FieldContext& ctx) {
    nlohmann::json j;
    Object* target = call.target.Get();
    // A listener whose target is gone, or lies outside the file, could not be read back.
    if (!target) return nullptr;
    j["component"] = TypeRegistry::NameOf(typeid(*target));
    auto* object = dynamic_cast<GameObject*>(target);
    if (auto* c = dynamic_cast<Component*>(target)) object = &c->GetGameObject();
    if (object) {
        std::string path = ctx.PathOf(*object);
        if (path.empty()) return nullptr;
        j["target"] = path;
    } else {
        j["asset"] = target->Name();
    }
    j["operation"] = call.operation;
    std::visit(
        [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) j["argument"] = nullptr;
            else j["argument"] = v;
        },
        call.argument);
    return j;
}

}  // namespace engine
