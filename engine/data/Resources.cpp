/*
 * Turns a resource name into one shared object. A load looks among the finished resources, then
 * among those still being read, and only then for a file in the search folders. Reading an asset's
 * fields can come back into the same load functions through AssetContext, so an object is entered
 * as being read before it is filled and moves to the finished ones once complete. A DataFileError
 * ends in the load function as a log line and a null result. Everything works on one Store without
 * a lock.
 */
#include "engine/data/Resources.h"

#include "engine/data/ContentName.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectTreeBuilder.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

// Assets and templates have separate maps, so one name can stand for an asset and a template at
// the same time.
struct Store {
    std::vector<std::filesystem::path> folders;
    std::map<std::string, std::shared_ptr<Object>> assets;
    std::map<std::string, std::shared_ptr<ObjectTemplate>> templates;
    // Resources being read. A reference back to one of them (assets that name each other, a
    // template whose asset names the template) resolves to the object being filled.
    std::map<std::string, std::shared_ptr<Object>> assetsReading;
    std::map<std::string, std::shared_ptr<ObjectTemplate>> templatesReading;
};

// Built on the first call, so it is ready even when that call comes during static initialisation.
Store& TheStore() {
    static Store store;
    return store;
}

std::filesystem::path FindNamedFile(const std::string& name, const char* extension) {
    // Checked before the join: with operator/ an absolute name would replace the folder, and ".."
    // would climb out of it. Names also come from the fields of data files.
    if (!StaysInContentFolder(name)) {
        Log::Error("Resources: the name '" + name + "' leads outside the content folder and is not read");
        return {};
    }
    for (const auto& folder : TheStore().folders) {
        std::filesystem::path p = folder / (name + extension);
        std::error_code ec;
        // With the error_code form, a path that cannot be examined counts as not found and the
        // next folder is tried; the other form would throw.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

// Asset fields may name other assets and templates, never scene objects.
class AssetContext : public FieldContext {
public:
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    // Re-enters the loader while the outer asset is unfinished. The pointer returned may be to an
    // object whose fields are not all set yet, so it is for keeping, not for reading values from.
    std::shared_ptr<Object> ResolveAsset(const std::string& typeName, const std::string& name) override {
        return Resources::LoadByType(typeName, name);
    }
    std::string PathOf(const GameObject&) override { return {}; }
};

std::shared_ptr<Object> ReadAsset(const std::string& name, const std::filesystem::path& file) {
    const std::string source = file.string();
    const nlohmann::json j = JsonFile::Read(file);
    if (!j.is_object()) throw DataFileError({.file = source}, "expected {\"type\", \"name\", \"fields\"}");
    // A misspelt member such as "feilds" is refused here; otherwise the asset would load with its
    // values silently missing.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "name" && it.key() != "fields")
            throw DataFileError({.file = source, .field = it.key()}, "unknown member of an asset");
    if (!j.contains("type") || !j["type"].is_string())
        throw DataFileError({.file = source, .field = "type"}, "expected the asset's type name");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // A type registered without a factory is refused too, which the create() call below relies on.
    if (!info || info->category != TypeCategory::Asset || !info->create)
        throw DataFileError({.file = source, .field = "type"}, "unknown asset type '" + typeName + "'");
    // The name inside the file changes only what Name() answers. "Ads/Main" holding the name
    // "Banner" is still stored and found as "Ads/Main".
    std::string assetName = name;
    if (j.contains("name")) {
        if (!j["name"].is_string()) throw DataFileError({.file = source, .field = "name"}, "expected a string");
        assetName = j["name"].get<std::string>();
    }
    std::shared_ptr<Object> asset = info->create();
    asset->SetName(assetName);
    Store& store = TheStore();
    // Must come before the fields are read. If A names B and B names A, reading A loads B, whose
    // load of A finds this entry; without it the two would load each other without end. The key is
    // the resource name, the one LoadAsset searches by.
    store.assetsReading[name] = asset;
    try {
        AssetContext ctx;
        DesignerFields::Read(*info, *asset, j.value("fields", nlohmann::json::object()), ctx);
    } catch (const DataFileError& e) {
        // Left in place, the entry would make the next load return this partly filled object
        // instead of reading the file again.
        store.assetsReading.erase(name);
        // The file names the type; the location needs only the field.
        throw DataFileError({.file = source, .field = e.Where().field}, e.Reason());
    }
    store.assetsReading.erase(name);
    return asset;
}

}  // namespace

std::shared_ptr<Object> Resources::LoadAsset(const std::string& name) {
    Store& store = TheStore();
    if (auto it = store.assets.find(name); it != store.assets.end()) return it->second;
    if (auto it = store.assetsReading.find(name); it != store.assetsReading.end()) return it->second;
    const std::filesystem::path file = FindNamedFile(name, ".asset.json");
    if (file.empty()) return nullptr;
    try {
        std::shared_ptr<Object> asset = ReadAsset(name, file);
        // Reached only after a complete read. Assets loaded on the way for its fields were stored
        // by their own calls, and stay even when this one is refused.
        store.assets[name] = asset;
        return asset;
    } catch (const DataFileError& e) {
        Log::Error(std::string("Asset file refused: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<ObjectTemplate> Resources::LoadTemplate(const std::string& name) {
    Store& store = TheStore();
    if (auto it = store.templates.find(name); it != store.templates.end()) return it->second;
    if (auto it = store.templatesReading.find(name); it != store.templatesReading.end()) return it->second;
    const std::filesystem::path file = FindNamedFile(name, ".template.json");
    if (file.empty()) return nullptr;
    auto t = std::make_shared<ObjectTemplate>();
    t->SetName(name);
    // The template is entered before its file is even opened, unlike an asset, so a failure to
    // parse the file also has to take the entry out again.
    store.templatesReading[name] = t;
    try {
        t->Read(JsonFile::Read(file), file.string());
    } catch (const DataFileError& e) {
        store.templatesReading.erase(name);
        Log::Error(std::string("Template file refused: ") + e.Within({.file = file.string()}).what());
        return nullptr;
    }
    store.templatesReading.erase(name);
    store.templates[name] = t;
    return t;
}

std::shared_ptr<Object> Resources::LoadByType(const std::string& typeName, const std::string& name) {
    const TypeInfo* info = TypeRegistry::Find(typeName);
    std::shared_ptr<Object> found;
    // Only ObjectTemplate itself leads to the templates; other registered types are looked up as
    // assets.
    if (info && info->type == typeid(ObjectTemplate)) found = LoadTemplate(name);
    else found = LoadAsset(name);
    // A resource of another type is reported as missing, but it has been loaded by now and stays
    // in the store under its name.
    if (found && info && info->cast && !info->cast(*found)) return nullptr;
    return found;
}

GameObject* Resources::Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent) {
    const std::string label = objectTemplate.Name().empty() ? objectTemplate.Source() : objectTemplate.Name();
    // The front() below needs at least one root, so an empty template has to be turned away first.
    if (objectTemplate.IsEmpty()) {
        Log::Error("Cannot instantiate template '" + label + "': it holds no object");
        return nullptr;
    }
    try {
        return ObjectTreeBuilder::Build(objectTemplate.Roots(), parent).front();
    } catch (const DataFileError& e) {
        Log::Error("Cannot instantiate template '" + label + "': " + e.Within({.file = objectTemplate.Source()}).what());
        return nullptr;
    }
}

void Resources::Add(const std::string& name, std::shared_ptr<Object> resource) {
    Store& store = TheStore();
    if (!resource) {
        // The name alone does not tell which kind was held, so it is removed from both maps.
        store.assets.erase(name);
        store.templates.erase(name);
        return;
    }
    if (resource->Name().empty()) resource->SetName(name);
    // Replaces only the entry of its own kind: adding an asset leaves a template of the same name
    // in place. Whoever still shares the replaced object keeps it alive.
    if (auto t = std::dynamic_pointer_cast<ObjectTemplate>(resource)) store.templates[name] = std::move(t);
    else store.assets[name] = std::move(resource);
}

void Resources::AddSearchFolder(const std::filesystem::path& folder) {
    auto& folders = TheStore().folders;
    // A folder added twice keeps its first place in the search order. Paths are compared as
    // written, so "data" and "./data" count as two folders.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
}

std::filesystem::path Resources::FindFile(const std::string& relative) { return FindNamedFile(relative, ""); }

// Resources already held stay available; only later file searches are affected.
void Resources::ClearSearchFolders() { TheStore().folders.clear(); }

// The maps of resources being read are left alone, so a load under way can still resolve
// references back to itself. Search folders stay too, so resources from files can be read again,
// while added ones have to be added again.
void Resources::ClearCache() {
    Store& store = TheStore();
    store.assets.clear();
    store.templates.clear();
}

}  // namespace engine
