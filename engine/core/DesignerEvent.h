#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

class Component;

// A listener wired in scene data: an operation of an object, a component or an asset with a fixed
// argument.
struct PersistentCall {
    Ref<Object> target;
    std::string operation;
    OperationArgument argument;
};

// An event on a component whose listeners are wired in the scene (persistent, called first, in
// order) or added at run time (called next, in order). Main thread only.
template <class... Args>
class DesignerEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        runtime_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(runtime_, [id](const auto& l) { return l.id == id; });
    }
    void RemoveAllListeners() { runtime_.clear(); }
    void AddPersistentListener(PersistentCall call) { persistent_.push_back(std::move(call)); }
    void ClearPersistentListeners() { persistent_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::vector<PersistentCall>& PersistentListeners() const { return persistent_; }
    int RuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    // Calls every listener. A persistent listener whose target is gone is skipped. Listeners added
    // during the call are not called this time.
    void Invoke(Args... args) {
        std::vector<PersistentCall> persistent = persistent_;
        for (const PersistentCall& call : persistent) {
            if (Object* target = call.target.Get()) TypeRegistry::Call(*target, call.operation, call.argument);
        }
        auto runtime = runtime_;
        for (auto& l : runtime) l.fn(args...);
    }

private:
    struct RuntimeListener {
        int id;
        Listener fn;
    };
    std::vector<PersistentCall> persistent_;
    std::vector<RuntimeListener> runtime_;
    int nextId_ = 1;
};

using UnityEvent = DesignerEvent<>;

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
