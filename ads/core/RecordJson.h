#pragma once

// Saved records are written in their designer form: one JSON member per registered field, named
// as the field. These helpers give a record type its to_json/from_json from that one table.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/TypeRegistry.h"

namespace VeltoAdScripts {

namespace detail {
// Saved records hold plain values only, so there is nothing to resolve.
class NoReferences : public engine::FieldContext {
public:
    engine::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    std::shared_ptr<engine::Object> ResolveAsset(const std::string&, const std::string&) override {
        return nullptr;
    }
    std::string PathOf(const engine::GameObject&) override { return {}; }
};
}  // namespace detail

template <class T>
nlohmann::json RecordToJson(const T& record) {
    detail::NoReferences ctx;
    return engine::FieldCodec<T>::Write(record, ctx);
}

// Throws engine::FieldError when a member has the wrong kind of value or is not a field.
template <class T>
void RecordFromJson(const nlohmann::json& j, T& record) {
    detail::NoReferences ctx;
    engine::FieldCodec<T>::Read(record, j, ctx);
}

}  // namespace VeltoAdScripts
