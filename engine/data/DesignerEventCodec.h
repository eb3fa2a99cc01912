#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/DesignerEvent.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

// Scene files write an event as a list of {"target": object path, "component": type name,
// "operation": name, "argument": value}. Asset targets use "asset" instead of "target"; a listener
// on the object itself names the component "GameObject". An object argument is written
// {"object": path} and, for a component of that object, {"object": path, "component": type name};
// {"object": null} is none.
template <class... Args>
struct FieldCodec<DesignerEvent<Args...>> {
    static std::string TypeName() { return "event"; }
    static void Read(DesignerEvent<Args...>& out, const nlohmann::json& j, FieldContext& ctx);
    static nlohmann::json Write(const DesignerEvent<Args...>& e, FieldContext& ctx);
};

// Shared by every event codec. WritePersistentCall gives null for a listener that cannot be written
// (its target is gone or outside the file); the event then leaves it out.
PersistentCall ReadPersistentCall(const nlohmann::json& j, FieldContext& ctx);
nlohmann::json WritePersistentCall(const PersistentCall& call, FieldContext& ctx);

template <class... Args>
void FieldCodec<DesignerEvent<Args...>>::Read(DesignerEvent<Args...>& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list of listeners");
    DesignerEvent<Args...> result;
    for (size_t i = 0; i < j.size(); i++) {
        try {
            result.AddPersistentListener(ReadPersistentCall(j[i], ctx));
        } catch (const FieldError& e) {
            throw FieldError("listener " + std::to_string(i) + ": " + e.what());
        }
    }
    out.ClearPersistentListeners();
    for (const auto& c : result.PersistentListeners()) out.AddPersistentListener(c);
}

template <class... Args>
nlohmann::json FieldCodec<DesignerEvent<Args...>>::Write(const DesignerEvent<Args...>& e, FieldContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& c : e.PersistentListeners())
        if (nlohmann::json call = WritePersistentCall(c, ctx); !call.is_null()) a.push_back(std::move(call));
    return a;
}

}  // namespace engine
