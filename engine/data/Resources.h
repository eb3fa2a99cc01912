#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/data/ObjectTemplate.h"

namespace engine {

class GameObject;

// The resource store: configuration assets and object templates by name, each read from its file
// once and then kept, so that every load of a name gives the same object (an asset's identity is
// the object, never its content).
//
// Files, looked for in the search folders in the order they were added, a name possibly holding
// sub-folders ("Ads/SO_AdType"):
//   <name>.asset.json     {"type": "SO_AdsManager", "name": "SO_AdsManager", "fields": {...}}
//                         "type" is a registered asset type; "name" (the asset's Name(), default:
//                         the resource name) and "fields" are optional. Fields referencing assets
//                         name them by resource name; a template reference names a template.
//   <name>.template.json  one object tree (see ObjectTemplate).
// A missing resource, or one of another type, loads as nullptr and is not an error. A file that is
// refused is an error line naming the file, the object and the field; it loads as nullptr and is
// tried again on the next load.
//
// The store owns what it holds until ClearCache; references to a released asset then read none.
// Main thread only.
class Resources {
public:
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        static_assert(std::is_base_of_v<Object, T>);
        if constexpr (std::is_base_of_v<ObjectTemplate, T>) return std::dynamic_pointer_cast<T>(LoadTemplate(name));
        else return std::dynamic_pointer_cast<T>(LoadAsset(name));
    }
    static std::shared_ptr<Object> LoadAsset(const std::string& name);
    static std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& name);
    // The asset (or, for "ObjectTemplate", the template) of that name when it is of the registered
    // type typeName or derives from it; nullptr otherwise. What field references resolve through.
    static std::shared_ptr<Object> LoadByType(const std::string& typeName, const std::string& name);

    // Creates a copy of the template's tree under parent (in parent's scene), otherwise in the
    // active scene, and returns its root. Every field is set before any creation or enable moment
    // of the copy runs; those moments have run when this returns (unless a scene or template build
    // is open, which runs them when it closes). nullptr, with an error line, when it cannot be made.
    static GameObject* Instantiate(const ObjectTemplate& objectTemplate, GameObject* parent = nullptr);

    // Holds resource under name from now on, in place of any file (an ObjectTemplate joins the
    // templates, anything else the assets). An unnamed resource takes the name. nullptr forgets it.
    static void Add(const std::string& name, std::shared_ptr<Object> resource);
    static void AddSearchFolder(const std::filesystem::path& folder);
    // The first search folder's file of that relative path ("audio/Bell.wav"); empty when none
    // holds it.
    static std::filesystem::path FindFile(const std::string& relative);
    static void ClearSearchFolders();
    // Releases every asset and template held, whether read from a file or added.
    static void ClearCache();
};

}  // namespace engine
