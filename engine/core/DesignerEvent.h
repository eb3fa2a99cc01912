#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/data/OperationArgument.h"

namespace engine {

class Component;

// A listener wired in scene data: an operation of an object, a component or an asset with a fixed
// argument.
struct PersistentCall {
    Ref<Object> target;
    std::string operation;
    OperationArgument argument;
};

// Calls each listener whose target is still there, in order (see TypeRegistry::Call).
void CallPersistentListeners(const std::vector<PersistentCall>& calls);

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
        CallPersistentListeners(std::vector<PersistentCall>(persistent_));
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

}  // namespace engine
