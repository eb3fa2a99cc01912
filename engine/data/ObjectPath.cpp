/*
 * Resolves a name path against live objects: the first name is matched here among the roots, and
 * the rest is handed to that root's transform.
 */
#include "engine/data/ObjectPath.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* ObjectPath::Find(const std::vector<GameObject*>& roots, std::string_view path) {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        // The first live match decides: if "A/B" is missing under it, a second root named "A" is
        // not tried.
        if (root->IsDestroyed() || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    return nullptr;
}

GameObject* ObjectPath::FindLoaded(std::string_view path) {
    std::vector<GameObject*> roots;
    for (GameObject* o : GameObject::AllObjects())
        if (!o->Parent()) roots.push_back(o);
    return Find(roots, path);
}

}  // namespace engine
