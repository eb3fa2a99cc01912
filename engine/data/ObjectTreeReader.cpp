/*
 * Turns the JSON of an object tree into ObjectPlan values in two passes, and stops at the first
 * problem with an error that says where it is. The first pass, ReadObject and ReadRoots, checks
 * the shape of the tree and keeps component fields as raw JSON. The second, CheckValues, reads
 * those fields into detached instances that are thrown away afterwards. It has to run on the
 * finished tree, because a field may refer to an object that comes later in the file.
 * ObjectTemplate::Read shows the order: read, check, and only then keep the plans.
 */
#include "engine/data/ObjectTreeReader.h"

#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/data/DataFileError.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

Vector3 ReadVector(const nlohmann::json& j, const std::string& path, const char* member, const char* what) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined. Whole numbers pass too, so [0, 1, 2] is accepted.
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw DataFileError({.object = path, .field = member}, std::string("expected ") + what);
    float v[3];
    NoReferences none;
    try {
        for (int i = 0; i < 3; i++) FieldCodec<float>::Read(v[i], j[i], none);
    } catch (const FieldError& e) {
        // FieldError carries no place in the tree, so the object and member are added here.
        throw DataFileError({.object = path, .field = member}, e.what());
    }
    return {v[0], v[1], v[2]};
}

// Checks one entry of "components" but not its field values, which wait for CheckTree. Until the
// type is known, errors name the entry by its place, as in "components[2].type"; after that they
// name the type.
ObjectPlan::ComponentPlan ReadComponent(const nlohmann::json& j, const std::string& path, size_t index) {
    const std::string label = "components[" + std::to_string(index) + "]";
    if (!j.is_object()) throw DataFileError({.object = path, .field = label}, "expected {\"type\", \"enabled\", \"fields\"}");
    ObjectPlan::ComponentPlan c;
    // Without this loop a misspelt "enabled" would go unnoticed and the component would keep its
    // default of true.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
            throw DataFileError({.object = path, .field = label + "." + it.key()}, "unknown member of a component");
    if (!j.contains("type") || !j["type"].is_string())
        throw DataFileError({.object = path, .field = label + ".type"}, "expected the component's type name");
    c.type = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(c.type);
    // The registry also holds assets, such as ObjectTemplate, so finding the name is not enough.
    if (!info || info->category != TypeCategory::Component)
        throw DataFileError({.object = path, .component = c.type}, "unknown component type '" + c.type + "'");
    // CheckContext::Instance calls create without testing it, and relies on this refusal.
    if (!info->addTo || !info->create)
        throw DataFileError({.object = path, .component = c.type}, "component type '" + c.type + "' cannot be created from a file");
    c.info = info;
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean())
            throw DataFileError({.object = path, .component = c.type, .field = "enabled"}, "expected true or false");
        c.enabled = j["enabled"].get<bool>();
    }
    if (j.contains("fields")) {
        try {
            DesignerFields::CheckNames(*info, j["fields"]);
        } catch (const DataFileError& e) {
            throw e.Within({.object = path, .component = c.type});
        }
        c.fields = j["fields"];
    }
    return c;
}

// Stands in for the objects and components of a file that is being checked: references resolve
// to stand-in objects (name only) and detached component instances, created on first use.
class CheckContext : public FieldContext {
public:
    explicit CheckContext(const std::vector<ObjectPlan>& roots) : roots_(roots) {}

    GameObject* ResolveObject(const std::string& path) override {
        const ObjectPlan* node = ObjectPlan::Find(roots_, path);
        if (!node) return nullptr;
        auto& standIn = standIns_[node];
        // Kept out of the engine: never parented, never given components.
        if (!standIn) standIn = std::make_shared<GameObject>(node->name, -1);
        return standIn.get();
    }

    Object* ResolveComponent(const std::string& path, const std::function<bool(Object&)>& accepts) override {
        const ObjectPlan* node = ObjectPlan::Find(roots_, path);
        if (!node) return nullptr;
        // Components are tried in file order and the first accepted one wins. Accepts needs a real
        // object to judge, so each candidate is created even if it is then turned down.
        for (const ObjectPlan::ComponentPlan& c : node->components)
            if (Object& instance = Instance(c); accepts(instance)) return &instance;
        return nullptr;
    }

    std::shared_ptr<Object> ResolveAsset(const std::string& typeName, const std::string& name) override {
        return Resources::LoadByType(typeName, name);
    }

    std::string PathOf(const GameObject&) override { return {}; }

    // Shared by CheckTree and ResolveComponent: whichever asks first creates the instance, and the
    // other gets the same one.
    Object& Instance(const ObjectPlan::ComponentPlan& c) {
        auto& instance = instances_[&c];
        if (!instance) instance = c.info->create();
        return *instance;
    }

private:
    // Held by reference, and both maps use addresses inside it as keys, so the list must stay
    // alive and unchanged while the context is in use.
    const std::vector<ObjectPlan>& roots_;
    std::map<const ObjectPlan*, std::shared_ptr<GameObject>> standIns_;
    std::map<const ObjectPlan::ComponentPlan*, std::shared_ptr<Object>> instances_;
};

void CheckTree(const ObjectPlan& node, const std::string& parentPath, CheckContext& ctx) {
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    for (const ObjectPlan::ComponentPlan& c : node.components) {
        // Nothing to check, so no instance is made unless a reference elsewhere asks for one.
        if (c.fields.empty()) continue;
        try {
            DesignerFields::Read(*c.info, ctx.Instance(c), c.fields, ctx);
        } catch (const DataFileError& e) {
            throw e.Within({.object = path, .component = c.type});
        }
    }
    for (const ObjectPlan& child : node.children) CheckTree(child, path, ctx);
}

}  // namespace

ObjectPlan ObjectTreeReader::ReadObject(const nlohmann::json& j, const std::string& parentPath, size_t index) {
    // Used in errors until the name is known: "objects[0]" for the first root,
    // "Canvas/children[2]" for the third child of Canvas.
    const std::string unnamed = (parentPath.empty() ? "objects[" : parentPath + "/children[") + std::to_string(index) + "]";
    if (!j.is_object()) throw DataFileError({.object = unnamed}, "expected an object {\"name\", ...}");
    // The name is read ahead of the other members because their errors and the children's paths
    // are built from it, and nlohmann::json walks members in key order, which puts "children"
    // before "name".
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        throw DataFileError({.object = unnamed, .field = "name"}, "expected the object's name");
    ObjectPlan node;
    node.name = j["name"].get<std::string>();
    // A path names objects by their names joined with '/': a name holding one would read as a
    // child's path ("c/d" as the child d of c).
    if (node.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw DataFileError({.object = unnamed, .field = "name"},
                            "an object's name may hold neither '/' nor a NUL character");
    const std::string path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
    // Walking the members present, instead of looking up the known ones, is what lets an unknown
    // key be refused. Members left out keep the defaults of ObjectPlan.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        if (key == "name") {
            continue;
        } else if (key == "tag") {
            if (!v.is_string()) throw DataFileError({.object = path, .field = key}, "expected a string");
            node.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) throw DataFileError({.object = path, .field = key}, "expected true or false");
            node.active = v.get<bool>();
        } else if (key == "position") {
            node.position = ReadVector(v, path, "position", "[x, y, z]");
        } else if (key == "rotation") {
            node.rotation = ReadVector(v, path, "rotation", "Euler angles [x, y, z] in degrees");
        } else if (key == "scale") {
            node.scale = ReadVector(v, path, "scale", "[x, y, z]");
        } else if (key == "components") {
            if (!v.is_array()) throw DataFileError({.object = path, .field = key}, "expected a list of components");
            for (size_t i = 0; i < v.size(); i++) node.components.push_back(ReadComponent(v[i], path, i));
        } else if (key == "children") {
            if (!v.is_array()) throw DataFileError({.object = path, .field = key}, "expected a list of objects");
            // Recurses once per level of children. Each level nests an array and an object, so
            // text within JsonFile::kMaxDepth (128) holds at most 64 levels.
            for (size_t i = 0; i < v.size(); i++) node.children.push_back(ReadObject(v[i], path, i));
        } else {
            throw DataFileError({.object = path, .field = key}, "unknown member of an object");
        }
    }
    return node;
}

std::vector<ObjectPlan> ObjectTreeReader::ReadRoots(const nlohmann::json& j) {
    if (!j.is_array()) throw DataFileError({.field = "objects"}, "expected a list of objects");
    std::vector<ObjectPlan> roots;
    for (size_t i = 0; i < j.size(); i++) roots.push_back(ReadObject(j[i], "", i));
    return roots;
}

void ObjectTreeReader::CheckValues(const std::vector<ObjectPlan>& roots) {
    // One context serves all the roots, so a field under one root can refer to an object under
    // another.
    CheckContext ctx(roots);
    for (const ObjectPlan& root : roots) CheckTree(root, "", ctx);
}

}  // namespace engine
