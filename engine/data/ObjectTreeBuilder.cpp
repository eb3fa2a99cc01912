/*
 * Turns checked plans into live objects in two passes inside one engine build. CreateTree makes
 * the objects and components and records them in a Plan; Build then fills the component fields
 * through a BuildContext that maps paths to the new objects. The split lets a field refer to an
 * object that comes later in the file. If either pass throws, the objects recorded so far are
 * destroyed before the build is closed.
 */
#include "engine/data/ObjectTreeBuilder.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/DataFileError.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

struct Created {
    const ObjectPlan* node;
    GameObject* object;
    std::string path;
};

// ObjectPlan::Find picks the plan node and the map gives the object made from it, so a path leads
// to an object of this build, not to an existing one of the same name.
class BuildContext : public FieldContext {
public:
    BuildContext(const std::vector<ObjectPlan>& roots, const std::map<const ObjectPlan*, GameObject*>& objects)
        : roots_(roots), objects_(objects) {}

    GameObject* ResolveObject(const std::string& path) override {
        const ObjectPlan* node = ObjectPlan::Find(roots_, path);
        if (!node) return nullptr;
        auto it = objects_.find(node);
        return it == objects_.end() ? nullptr : it->second;
    }
    std::shared_ptr<Object> ResolveAsset(const std::string& typeName, const std::string& name) override {
        return Resources::LoadByType(typeName, name);
    }
    std::string PathOf(const GameObject&) override { return {}; }

private:
    const std::vector<ObjectPlan>& roots_;
    const std::map<const ObjectPlan*, GameObject*>& objects_;
};

struct BuiltComponent {
    const ObjectPlan::ComponentPlan* plan;
    Component* component;
    std::string path;
};

struct Plan {
    std::map<const ObjectPlan*, GameObject*> objects;
    std::vector<GameObject*> inOrder;  // every object created, parents first
    std::vector<BuiltComponent> components;
};

GameObject* CreateTree(const ObjectPlan& node, GameObject* parent, const std::string& parentPath, Plan& plan) {
    // Starts at the plan's root even when that root is created under an existing parent, so error
    // locations match the paths in the file.
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    GameObject* o = GameObject::Create(node.name, parent);
    // Keyed by the node's address, so the plan vectors must stay unchanged until Build is done.
    plan.objects[&node] = o;
    // Recorded before the components are added, so that a failure below still leaves this object
    // on the list that Build destroys.
    plan.inOrder.push_back(o);
    o->SetTag(node.tag);
    Transform& t = o->GetTransform();
    t.SetLocalPosition(node.position);
    t.SetLocalEulerAngles(node.rotation);
    t.SetLocalScale(node.scale);
    for (const ObjectPlan::ComponentPlan& c : node.components) {
        Component* added = c.info->addTo(*o);
        if (!added) throw DataFileError({.object = path, .component = c.type}, "the component could not be added");
        if (!c.enabled) added->SetEnabled(false);
        plan.components.push_back({&c, added, path});
    }
    for (const ObjectPlan& child : node.children) CreateTree(child, o, path, plan);
    // Deactivated after its children exist, so they are created under an inactive parent alike.
    if (!node.active) o->SetActive(false);
    return o;
}

}  // namespace

std::vector<GameObject*> ObjectTreeBuilder::Build(const std::vector<ObjectPlan>& roots, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::vector<GameObject*> created;
    Plan plan;
    engine.BeginBuild();
    try {
        for (const ObjectPlan& root : roots) created.push_back(CreateTree(root, parent, "", plan));
        BuildContext ctx(roots, plan.objects);
        for (const BuiltComponent& b : plan.components) {
            if (b.plan->fields.empty()) continue;
            try {
                DesignerFields::Read(*b.plan->info, *b.component, b.plan->fields, ctx);
            } catch (const DataFileError& e) {
                throw e.Within({.object = b.path, .component = b.plan->type});
            }
        }
    } catch (...) {
        // Still inside the build, so no creation or enable moment has run for these objects.
        // Destroyed objects stay allocated until the frame's end, so the pointers are still valid.
        for (GameObject* o : plan.inOrder) GameObject::DestroyImmediate(o);
        engine.EndBuild();
        throw;
    }
    engine.EndBuild();
    return created;
}

}  // namespace engine
