#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace engine {

// A weak reference to an object, component or asset. Reads as none once its target is destroyed,
// like one never set. Dereferencing none throws MissingReferenceError. Main thread only.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(const std::shared_ptr<T>& target) : raw_(target.get()), weak_(target) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    void Reset(T* target = nullptr) {
        raw_ = target;
        weak_.reset();
        if (target) weak_ = std::shared_ptr<const Object>(target->weak_from_this().lock(), target);
    }

    // The target, or nullptr when none.
    T* Get() const {
        if (!raw_ || weak_.expired() || static_cast<const Object*>(raw_)->IsDestroyed()) return nullptr;
        return raw_;
    }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }

    T& Checked() const {
        T* p = Get();
        if (!p) [[unlikely]]
            ThrowMissingReference(typeid(T).name());
        return *p;
    }

    // Two references are equal when they read as the same target (none equals none).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* raw_ = nullptr;
    std::weak_ptr<const Object> weak_;
};

}  // namespace engine
