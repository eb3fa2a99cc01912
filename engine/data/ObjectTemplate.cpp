#include "engine/data/ObjectTemplate.h"

#include "engine/data/DataFileError.h"
#include "engine/data/ObjectTreeReader.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {
// Registered so that fields can hold Ref<ObjectTemplate> and name a template by its resource name.
// Without a `create`, no asset file can claim this type.
const bool registered = [] {
    RegisterType<ObjectTemplate>("ObjectTemplate", TypeCategory::Asset);
    return true;
}();
}  // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const nlohmann::json& value, const std::string& source) {
    auto t = std::make_shared<ObjectTemplate>();
    t->Read(value, source);
    return t;
}

void ObjectTemplate::Read(const nlohmann::json& value, const std::string& source) {
    roots_.clear();
    source_ = source;
    try {
        std::vector<ObjectPlan> roots;
        roots.push_back(ObjectTreeReader::ReadObject(value, "", 0));
        ObjectTreeReader::CheckValues(roots);
        roots_ = std::move(roots);
    } catch (const DataFileError& e) {
        throw e.Within({.file = source});
    }
}

}  // namespace engine
