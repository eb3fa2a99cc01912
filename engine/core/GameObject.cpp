/*
 * Looks objects up by name or tag, works out their active state and attaches components, while the
 * current Engine holds the object list and carries out creation and destruction. Lookups scan that
 * list and skip destroyed objects. Attach links a component to its object before the engine
 * registers it. A change of active flag or parent ends in the engine's RefreshActivation.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
// Listeners in scene files may target an object itself: a button that shows or hides a panel.
const bool registered = [] {
    RegisterType<GameObject>("GameObject", TypeCategory::SceneObject).Operation("SetActive", &GameObject::SetActive);
    return true;
}();
}  // namespace

bool IsLiveComponent(const Component* component) { return component && !component->IsDestroyed(); }

GameObject::GameObject(std::string name, int sceneIndex) : transform_(*this), sceneIndex_(sceneIndex) {
    SetName(std::move(name));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    return Engine::Current().CreateObject(name, parent);
}

GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Engine::Current().Objects())
        if (!o->IsDestroyed() && o->Name() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::Current().Objects())
        if (!o->IsDestroyed() && o->tag_ == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::AllObjects() {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Current().Objects())
        if (!o->IsDestroyed()) out.push_back(o.get());
    return out;
}

void GameObject::Destroy(Object* target, float delay) { Engine::Current().Destroy(target, delay); }
void GameObject::DestroyImmediate(Object* target) { Engine::Current().DestroyImmediate(target); }
void GameObject::DontDestroyOnLoad(GameObject* object) { Engine::Current().KeepAcrossLoads(object); }

// Walks from this object's transform up to the root, so one inactive ancestor gives false even
// when the object's own flag is true.
bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    // Setting the value it already has returns here, so no second refresh runs.
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    Engine::Current().RefreshActivation(*this);
}

GameObject* GameObject::Parent() const {
    Transform* p = transform_.Parent();
    return p ? &p->GetGameObject() : nullptr;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // A type that is registered but has no addTo is refused like an unknown name.
    if (!info || !info->addTo) {
        Log::Error("Cannot add component '" + typeName + "' to '" + Name() + "': unknown component type");
        return nullptr;
    }
    return info->addTo(*this);
}

void GameObject::Attach(std::shared_ptr<Component> component, std::type_index type) {
    // The reference stays valid after the move below, which hands over the shared_ptr and leaves
    // the component where it is. Owner and execution order are set before RegisterComponent, so
    // the engine receives a linked component.
    Component& c = *component;
    c.owner_ = this;
    c.executionOrder_ = TypeRegistry::ExecutionOrderOf(type);
    components_.push_back(std::move(component));
    Engine::Current().RegisterComponent(c, type);
}

void GameObject::OnParentChanged() {
    // Under a new parent the object takes that parent's scene index; moved to the root, it keeps
    // the index it had.
    if (Transform* p = transform_.Parent()) sceneIndex_ = p->GetGameObject().sceneIndex_;
    if (Engine::HasCurrent() && !IsDestroyed()) Engine::Current().RefreshActivation(*this);
}

std::string GameObject::Path() const {
    std::string path = Name();
    // Prepends one ancestor per step: for C under B under A, the path grows from "C" to "B/C" to
    // "A/B/C".
    for (const GameObject* p = Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

}  // namespace engine
