#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class FieldContext;
class Object;
struct TypeInfo;

// Reads and writes the registered designer fields of one component or asset instance, base
// fields included, through the registry's field readers and writers. Main thread only.
class DesignerFields {
public:
    // Throws DataFileError naming the field for a member of fields that is not a field of type.
    static void CheckNames(const TypeInfo& type, const nlohmann::json& fields);
    // Sets every field present in fields, in declaration order (base fields first). Throws
    // DataFileError naming the field when a value is refused; fields before it are already set.
    static void Read(const TypeInfo& type, Object& instance, const nlohmann::json& fields, FieldContext& ctx);
    // Every field of the instance by name, in declaration order, ready for writing (JsonFile::Tidy).
    static nlohmann::ordered_json Write(const TypeInfo& type, Object& instance, FieldContext& ctx);
};

}  // namespace engine
