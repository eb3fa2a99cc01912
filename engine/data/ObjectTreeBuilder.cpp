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
    const ObjectSpec* spec;
    GameObject* object;
    std::string path;
};

class BuildContext : public FieldContext {
public:
    BuildContext(const std::vector<ObjectSpec>& roots, const std::map<const ObjectSpec*, GameObject*>& objects)
        : roots_(roots), objects_(objects) {}

    GameObject* ResolveObject(const std::string& path) override {
        const ObjectSpec* spec = ObjectSpec::Find(roots_, path);
        if (!spec) return nullptr;
        auto it = objects_.find(spec);
        return it == objects_.end() ? nullptr : it->second;
    }
    std::shared_ptr<Object> ResolveAsset(const std::string& typeName, const std::string& name) override {
        return Resources::LoadByType(typeName, name);
    }
    std::string PathOf(const GameObject&) override { return {}; }

private:
    const std::vector<ObjectSpec>& roots_;
    const std::map<const ObjectSpec*, GameObject*>& objects_;
};

struct BuiltComponent {
    const ObjectSpec::ComponentSpec* spec;
    Component* component;
    std::string path;
};

struct Plan {
    std::map<const ObjectSpec*, GameObject*> objects;
    std::vector<GameObject*> inOrder;  // every object created, parents first
    std::vector<BuiltComponent> components;
};

GameObject* CreateTree(const ObjectSpec& spec, GameObject* parent, const std::string& parentPath, Plan& plan) {
    const std::string path = parentPath.empty() ? spec.name : parentPath + "/" + spec.name;
    GameObject* o = GameObject::Create(spec.name, parent);
    plan.objects[&spec] = o;
    plan.inOrder.push_back(o);
    o->SetTag(spec.tag);
    Transform& t = o->GetTransform();
    t.SetLocalPosition(spec.position);
    t.SetLocalEulerAngles(spec.rotation);
    t.SetLocalScale(spec.scale);
    for (const ObjectSpec::ComponentSpec& c : spec.components) {
        Component* added = c.info->addTo(*o);
        if (!added) throw DataFileError({.object = path, .component = c.type}, "the component could not be added");
        if (!c.enabled) added->SetEnabled(false);
        plan.components.push_back({&c, added, path});
    }
    for (const ObjectSpec& child : spec.children) CreateTree(child, o, path, plan);
    // Deactivated after its children exist, so they are created under an inactive parent alike.
    if (!spec.active) o->SetActive(false);
    return o;
}

}  // namespace

std::vector<GameObject*> ObjectTreeBuilder::Build(const std::vector<ObjectSpec>& roots, GameObject* parent) {
    Engine& engine = Engine::Current();
    std::vector<GameObject*> created;
    Plan plan;
    engine.BeginBuild();
    try {
        for (const ObjectSpec& root : roots) created.push_back(CreateTree(root, parent, "", plan));
        BuildContext ctx(roots, plan.objects);
        for (const BuiltComponent& b : plan.components) {
            if (b.spec->fields.empty()) continue;
            try {
                DesignerFields::Read(*b.spec->info, *b.component, b.spec->fields, ctx);
            } catch (const DataFileError& e) {
                throw e.Within({.object = b.path, .component = b.spec->type});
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
