/*
 * Walks live objects depth first and produces ordered JSON, passing over destroyed children and
 * components and leaving out members at their defaults. A WriteContext made from the same roots
 * goes along with the walk and turns object references into paths, warning when a path would not
 * lead back to the same object.
 */
#include "engine/data/ObjectTreeWriter.h"

#include <set>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

class WriteContext : public FieldContext {
public:
    explicit WriteContext(const std::vector<GameObject*>& roots) : roots_(roots) {
        for (GameObject* r : roots) rootSet_.insert(r);
    }

    GameObject* ResolveObject(const std::string& path) override { return ObjectPath::Find(roots_, path); }
    std::shared_ptr<Object> ResolveAsset(const std::string&, const std::string&) override { return nullptr; }

    // Membership is decided by the topmost ancestor, so an object at any depth below a written
    // root can be named. This relies on the roots having no parent: objects below a root that has
    // one climb past it and count as outside.
    std::string PathOf(const GameObject& object) override {
        const GameObject* root = &object;
        while (root->Parent()) root = root->Parent();
        if (!rootSet_.count(const_cast<GameObject*>(root))) {
            Log::Warning("Scene file: a reference to '" + object.Path() +
                         "', which is not in the scene, is written as none");
            return {};
        }
        std::string path = object.Path();
        // Looks the path up again to see which object it reaches. With two roots named "Enemy",
        // the path of the second finds the first, so a warning is logged and the path is still
        // written.
        if (ResolveObject(path) != &object)
            Log::Warning("Scene file: a reference to '" + path +
                         "' will load as an earlier object with the same path");
        return path;
    }

private:
    const std::vector<GameObject*>& roots_;
    std::set<GameObject*> rootSet_;
};

nlohmann::ordered_json Vector(const Vector3& v) { return JsonFile::Tidy(nlohmann::json{v.x, v.y, v.z}); }

nlohmann::ordered_json WriteObject(GameObject& o, WriteContext& ctx) {
    // ordered_json keeps members in the order they are set, so "name" comes first and "children"
    // last.
    nlohmann::ordered_json j;
    j["name"] = o.Name();
    // The values left out here and below must equal the defaults in ObjectPlan, since the reader
    // gives a missing member that default. Changing one side alone would alter objects on a save
    // and load.
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    if (!o.ActiveSelf()) j["active"] = false;
    const Transform& t = o.GetTransform();
    if (t.LocalPosition() != Vector3(0, 0, 0)) j["position"] = Vector(t.LocalPosition());
    if (const Vector3 e = t.LocalEulerAngles(); e != Vector3(0, 0, 0)) j["rotation"] = Vector(e);
    if (t.LocalScale() != Vector3(1, 1, 1)) j["scale"] = Vector(t.LocalScale());
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        // typeid on the dereferenced component yields its concrete class, not Component.
        const TypeInfo* info = TypeRegistry::Find(typeid(*c));
        if (!info || info->category != TypeCategory::Component || !info->addTo) {
            Log::Warning("Scene file: " + c->Describe() + " is not written: its type is not registered");
            continue;
        }
        nlohmann::ordered_json cj;
        cj["type"] = info->name;
        if (!c->Enabled()) cj["enabled"] = false;
        cj["fields"] = DesignerFields::Write(*info, *c, ctx);
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (Transform* child : t.Children())
        if (!child->GetGameObject().IsDestroyed()) children.push_back(WriteObject(child->GetGameObject(), ctx));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

}  // namespace

nlohmann::ordered_json ObjectTreeWriter::Write(const std::vector<GameObject*>& roots) {
    WriteContext ctx(roots);
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (GameObject* r : roots) out.push_back(WriteObject(*r, ctx));
    return out;
}

}  // namespace engine
