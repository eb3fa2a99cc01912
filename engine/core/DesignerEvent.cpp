/*
 * Converts scene-wired listeners between JSON and PersistentCall, and calls them. Reading parses
 * the argument first, because its kind helps pick the operation, then resolves the target as an
 * asset, an object or a component. Every mismatch throws FieldError, so a listener that loads has
 * a known operation and a target that was found. Writing mirrors this and gives null for a
 * listener that could not be read back.
 */
#include "engine/core/DesignerEvent.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/DesignerEventCodec.h"

namespace engine {

namespace {

// The object at path, or its first component of the given type when component is set.
Object* ResolveInScene(FieldContext& ctx, const std::string& path, const TypeInfo* component) {
    // Tested apart from the component lookup so that a wrong path and a missing component give
    // different messages.
    if (!ctx.ResolveObject(path)) throw FieldError("no object at path '" + path + "'");
    if (!component) return ctx.ResolveObject(path);
    Object* c = ctx.ResolveComponent(path, [component](Object& o) { return component->cast && component->cast(o); });
    if (!c) throw FieldError("object '" + path + "' has no " + component->name);
    return c;
}

Ref<Object> ReadObjectArgument(const nlohmann::json& j, FieldContext& ctx) {
    // A misspelt "component" key would otherwise pass unnoticed and hand over the object instead
    // of its component.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "component")
            throw FieldError("unknown member '" + it.key() + "' of an object argument");
    if (!j.contains("object")) throw FieldError("an object argument is {\"object\": path or null, \"component\": type}");
    const nlohmann::json& object = j["object"];
    // This gives an empty Ref<Object>, not the monostate of a bare null, so the argument keeps its
    // object kind when the operation is matched. A component name beside a null object is not
    // looked at.
    if (object.is_null()) return {};
    if (!object.is_string()) throw FieldError("an object argument names its object by path, or null");
    const TypeInfo* component = nullptr;
    if (j.contains("component")) {
        const nlohmann::json& name = j["component"];
        if (!name.is_string()) throw FieldError("an object argument names its component by type name");
        component = TypeRegistry::Find(name.get<std::string>());
        if (!component || component->category != TypeCategory::Component)
            throw FieldError("unknown component type '" + name.get<std::string>() + "'");
    }
    try {
        return ResolveInScene(ctx, object.get<std::string>(), component);
    } catch (const FieldError& e) {
        // The listener's target goes through the same lookup, so the prefix tells which of the two
        // paths failed.
        throw FieldError(std::string("argument: ") + e.what());
    }
}

OperationArgument ReadArgument(const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null()) return std::monostate{};
    if (j.is_boolean()) return j.get<bool>();
    // Through the field codecs, which refuse numbers beyond an int or a float.
    if (j.is_number_integer()) {
        int value = 0;
        FieldCodec<int>::Read(value, j, ctx);
        return value;
    }
    // is_number also accepts integers, so the integer test has to come first: 3 is read as an int,
    // while 3.0 arrives here and becomes a float.
    if (j.is_number()) {
        float value = 0;
        FieldCodec<float>::Read(value, j, ctx);
        return value;
    }
    if (j.is_string()) return j.get<std::string>();
    if (j.is_object()) return ReadObjectArgument(j, ctx);
    throw FieldError("an argument must be a number, a truth value or a string");
}

// The path of an object or of a component's object within the file; empty when it cannot be named.
std::string PathInFile(Object& target, FieldContext& ctx) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) return ctx.PathOf(*object);
    if (auto* component = dynamic_cast<Component*>(&target)) return ctx.PathOf(component->GetGameObject());
    return {};
}

nlohmann::json WriteArgument(const OperationArgument& argument, FieldContext& ctx) {
    return std::visit(
        [&](const auto& v) -> nlohmann::json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<V, Ref<Object>>) {
                // Kept as an object argument even when its target cannot be named, so that the
                // listener still matches its operation when the file is read back.
                nlohmann::json j = {{"object", nullptr}};
                Object* target = v.Get();
                const std::string path = target ? PathInFile(*target, ctx) : std::string();
                if (path.empty()) return j;
                j["object"] = path;
                // The target's own type name is written, and ReadObjectArgument looks it up in the
                // registry again. A GameObject target gets no component member, which reads back
                // as the object itself.
                if (dynamic_cast<Component*>(target)) j["component"] = TypeRegistry::NameOf(typeid(*target));
                return j;
            } else {
                return v;
            }
        },
        argument);
}

}  // namespace

// DesignerEvent::Invoke passes a copy, so a listener may add or clear listeners of the same event
// while this loop runs.
void CallPersistentListeners(const std::vector<PersistentCall>& calls) {
    for (const PersistentCall& call : calls)
        if (Object* target = call.target.Get()) TypeRegistry::Call(*target, call.operation, call.argument);
}

PersistentCall ReadPersistentCall(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) throw FieldError("expected {target, component, operation, argument}");
    auto str = [&](const char* key) -> std::string {
        // The contains test must come first: operator[] on a const json object requires the key to
        // exist.
        if (!j.contains(key) || !j[key].is_string()) throw FieldError(std::string("missing '") + key + "'");
        return j[key].get<std::string>();
    };
    PersistentCall call;
    call.operation = str("operation");
    // A missing argument is treated as null, so both give monostate.
    call.argument = ReadArgument(j.value("argument", nlohmann::json()), ctx);
    const TypeInfo* type = TypeRegistry::Find(str("component"));
    if (!type) throw FieldError("unknown type '" + j["component"].get<std::string>() + "'");
    // Matched by name and by argument kind. When that fails, the lookup by name alone separates a
    // wrong argument from an unknown operation in the message.
    const OperationInfo* op = type->MatchOperation(call.operation, call.argument);
    if (!op)
        throw FieldError(type->FindOperation(call.operation)
                             ? type->name + "." + call.operation + " takes another kind of argument"
                             : type->name + " has no operation '" + call.operation + "'");
    // The kind only says that an object is passed, so its actual type is checked here. A null
    // reference skips the check and is accepted.
    if (op->argument == ArgumentKind::Object)
        if (Object* given = std::get<Ref<Object>>(call.argument).Get(); given && !op->acceptsArgument(*given))
            throw FieldError(type->name + "." + call.operation + " takes a " + TypeRegistry::NameOf(op->argumentType) +
                             " argument");
    // An asset member wins over a target: when it is present, "target" is not read at all.
    if (j.contains("asset")) {
        auto asset = ctx.ResolveAsset(type->name, str("asset"));
        if (!asset) throw FieldError("no " + type->name + " asset named '" + j["asset"].get<std::string>() + "'");
        call.target = asset.get();
        return call;
    }
    // For a scene object type the operation belongs to the object itself, so no component is
    // searched for.
    call.target = ResolveInScene(ctx, str("target"), type->category == TypeCategory::SceneObject ? nullptr : type);
    return call;
}

nlohmann::json WritePersistentCall(const PersistentCall& call, FieldContext& ctx) {
    nlohmann::json j;
    Object* target = call.target.Get();
    // A listener whose target is gone, or lies outside the file, could not be read back.
    if (!target) return nullptr;
    j["component"] = TypeRegistry::NameOf(typeid(*target));
    // Scene targets are named by path and all others by asset name, the two forms that
    // ReadPersistentCall tells apart by the "asset" key.
    if (dynamic_cast<GameObject*>(target) || dynamic_cast<Component*>(target)) {
        std::string path = PathInFile(*target, ctx);
        if (path.empty()) return nullptr;
        j["target"] = path;
    } else {
        j["asset"] = target->Name();
    }
    j["operation"] = call.operation;
    // A lost argument target is written as a null object and keeps the listener, unlike a lost
    // listener target, which drops it above.
    j["argument"] = WriteArgument(call.argument, ctx);
    return j;
}

}  // namespace engine
