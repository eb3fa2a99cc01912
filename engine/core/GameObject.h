#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
// Defined in GameObject.cpp, so this header needs no complete Component type.
bool IsLiveComponent(const Component* component);

// An object in a scene: a name, a tag, an active flag, a transform and components.
// Created through the engine (GameObject::Create, templates, scene files); owned by the engine.
// Main thread only.
class GameObject : public Object {
public:
    // Creates an active object in the active scene (or under parent, in the parent's scene).
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // The first active object with that name in the loaded scenes, or nullptr.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    // Marks for destruction at the end of the frame (delay in scaled seconds for a later frame).
    static void Destroy(Object* target, float delay = 0);
    // Destroys now: disable and destroy moments run before the call returns.
    static void DestroyImmediate(Object* target);
    // Keeps the object (a root, or moved to the root) across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first live component of type T on an object of the loaded scenes (active objects only
    // unless includeInactive), in creation order of the objects; nullptr when none.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* o : AllObjects())
            if (includeInactive || o->ActiveInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* o : AllObjects())
            if (includeInactive || o->ActiveInHierarchy())
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    // Every live object of the loaded scenes and the kept ones, in creation order.
    static std::vector<GameObject*> AllObjects();

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    GameObject* Parent() const;

    // Adds a component of type T (constructed with args); its creation and enable moments run now
    // when the object is active (deferred while a scene or template is being built).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->lacks_ = InheritedMoments<T>();
        Attach(std::move(c), typeid(T));
        return raw;
    }
    // Adds a component by its registered type name; nullptr (and an error line) when unknown.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    // Index of the scene this object belongs to in the build list; -1 when kept across loads.
    int SceneIndex() const { return sceneIndex_; }
    bool KeptAcrossLoads() const { return sceneIndex_ == -1; }
    // Path from the root, names separated by '/'.
    std::string Path() const;

    GameObject(std::string name, int sceneIndex);
    ~GameObject() override;

private:
    friend class Engine;
    friend class Transform;

    size_t objectIndex_ = 0;  // its place in the engine's list of objects

    void Attach(std::shared_ptr<Component> component, std::type_index type);
    // The per-frame moments that T takes from Component unchanged, so that the engine never lists it
    // for them. An override that cannot be named from here (private or protected) counts as one.
    template <class T>
    static constexpr uint8_t InheritedMoments() {
        using Base = std::conditional_t<std::is_void_v<T>, void, Component>;  // complete when T is used
        uint8_t lacks = 0;
        if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Base::*)()>; })
            lacks |= Base::kLacksUpdate;
        if constexpr (requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>; })
            lacks |= Base::kLacksFixedUpdate;
        return lacks;
    }
    void OnParentChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsLiveComponent(c.get())) out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
    int sceneIndex_ = 0;
    bool destroyQueued_ = false;
};

}  // namespace engine
