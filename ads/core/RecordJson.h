#pragma once

// Saved records are written in their designer form: one JSON member per registered field, named
// as the field. These helpers give a record type its to_json/from_json from that one table.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/TypeRegistry.h"

namespace VeltoAdScripts {

template <class T>
nlohmann::json RecordToJson(const T& record) {
    engine::NoReferences ctx;  // saved records hold plain values only
    return engine::FieldCodec<T>::Write(record, ctx);
}

// Throws engine::FieldError when a member has the wrong kind of value or is not a field.
template <class T>
void RecordFromJson(const nlohmann::json& j, T& record) {
    engine::NoReferences ctx;  // saved records hold plain values only
    engine::FieldCodec<T>::Read(record, j, ctx);
}

}  // namespace VeltoAdScripts
