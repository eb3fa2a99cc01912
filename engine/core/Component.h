#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Base of every behaviour attached to an object. The engine calls the virtual moments below on the
// main thread, each inside an error boundary (an exception is logged with the component and the
// moment, and the frame goes on). Order of the moments within a frame: see Engine::Tick.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *owner_; }
    Transform& GetTransform() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // True while its OnDisable and OnDestroy run because it (or its object) is being destroyed: it
    // is gone once they end, so work kept for its next moments can be skipped.
    bool IsBeingDestroyed() const { return beingDestroyed_; }

    // The registered type name ("LEVEL", "Text"), or the C++ type name when unregistered.
    std::string TypeName() const;
    // "<type> on '<object>'", for log lines.
    std::string Describe() const;

    // Starts a routine hosted by this component and runs it at once up to its first wait. It stops
    // when this component's object is deactivated or destroyed, or by StopCoroutine.
    // An inactive object cannot host routines: nothing starts and an error is logged.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls the registered operation `operation` (no argument) after `delay` seconds of scaled
    // time. Dropped when this component is destroyed (so when its scene unloads).
    void Invoke(const std::string& operation, float delay);
    void Invoke(std::function<void()> action, float delay);
    void CancelInvoke();

    template <class T>
    T* GetComponent() const;

protected:
    // Moments. Awake runs once when the object is first active (even for a disabled component);
    // OnEnable/OnDisable when the component becomes (in)active and enabled; Start once before the
    // first Update; FixedUpdate each physics step; Update each frame. The engine calls Update and
    // FixedUpdate only on components that have their own: the base's, run once, takes the
    // component off that moment's list (so an override never calls Component::Update).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool beingDestroyed_ = false;
    // Moments this component turned out not to have (the base's ran): kLacksUpdate, ...
    static constexpr uint8_t kLacksUpdate = 1;
    static constexpr uint8_t kLacksFixedUpdate = 2;
    uint8_t lacks_ = 0;
    int executionOrder_ = 0;
    uint64_t creationSeq_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
