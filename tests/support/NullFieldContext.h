#pragma once

#include <memory>
#include <string>

#include "engine/data/TypeRegistry.h"

namespace testsupport {

// A field context for fields that hold no references.
struct NullFieldContext : engine::FieldContext {
    engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Object> ResolveAsset(const std::string&, const std::string&) override { return nullptr; }
    std::string PathOf(const engine::GameObject&) override { return {}; }
};

}  // namespace testsupport
