#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/Asset.h"
#include "engine/data/ObjectPlan.h"

namespace engine {

// An object tree kept as a plan, from which Resources::Instantiate creates copies. Written as one
// object in the scene file format (see ObjectTreeReader); references inside it name their targets
// by path within the template, starting with the root's name ("AdsManager/Canvas/Loading").
// Owned by the resource store; fields reach it as Ref<ObjectTemplate>. Main thread only.
class ObjectTemplate : public Asset {
public:
    ObjectTemplate() = default;

    // A checked template from its JSON; source names it in errors. Throws DataFileError.
    static std::shared_ptr<ObjectTemplate> FromJson(const nlohmann::json& value, const std::string& source);

    // Reads and checks the tree, replacing what the template held. Throws DataFileError (the
    // template is then empty); source names it in the error.
    void Read(const nlohmann::json& value, const std::string& source);

    bool IsEmpty() const { return roots_.empty(); }
    // The root's plan; valid only when not empty.
    const ObjectPlan& Root() const { return roots_.front(); }
    // Root() as the one-element list the builder takes.
    const std::vector<ObjectPlan>& Roots() const { return roots_; }
    // The file or source it was read from.
    const std::string& Source() const { return source_; }

private:
    std::vector<ObjectPlan> roots_;
    std::string source_;
};

}  // namespace engine
