/*
 * Forwards a component's requests to the current Engine, which owns the activation state, the
 * routines and the delayed calls. A component passes itself as host or owner, and the engine uses
 * that to drop its pending work when it goes away. Most calls therefore need a running Engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
// The operations every component type shares (TypeInfo::Base falls back to this type). Not
// creatable: a file names a concrete component type.
const bool registered = [] {
    RegisterType<Component>("Component", TypeCategory::Component).Operation("SetEnabled", &Component::SetEnabled);
    return true;
}();
}  // namespace

// Engine::WalkMoment reads this bit right after the call, and Engine::DropGone then takes the
// component off the list.
void Component::Update() { lacks_ |= kLacksUpdate; }
void Component::FixedUpdate() { lacks_ |= kLacksFixedUpdate; }

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // OnEnable or OnDisable runs before this returns, unless a build is open. Without an owner
    // only the flag is stored.
    if (owner_ && !IsDestroyed()) Engine::Current().RefreshActivation(*owner_);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && owner_ && owner_->ActiveInHierarchy();
}

std::string Component::TypeName() const { return TypeRegistry::NameOf(typeid(*this)); }

std::string Component::Describe() const {
    return TypeName() + " on '" + (owner_ ? owner_->Name() : std::string("?")) + "'";
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // The component's own enabled flag is not tested: a disabled component on an active object can
    // still host routines.
    if (!owner_ || !owner_->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("Coroutine couldn't be started because the game object '" + (owner_ ? owner_->Name() : std::string()) +
                   "' is inactive");
        return {};
    }
    Engine& e = Engine::Current();
    return e.ComponentRoutines().Start(std::move(routine), this, nullptr, false, e.ComponentClocks());
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().ComponentRoutines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().ComponentRoutines().StopAllHostedBy(this); }

void Component::Invoke(const std::string& operation, float delay) {
    // Capturing this is sound because the engine checks the owner before it runs the call.
    Engine::Current().AddDelayedCall(this, [this, operation] { TypeRegistry::Call(*this, operation); }, delay);
}

void Component::Invoke(std::function<void()> action, float delay) {
    Engine::Current().AddDelayedCall(this, std::move(action), delay);
}

void Component::CancelInvoke() { Engine::Current().CancelDelayedCalls(this); }

}  // namespace engine
