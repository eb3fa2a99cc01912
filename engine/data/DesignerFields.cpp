#include "engine/data/DesignerFields.h"

#include <vector>

#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace {

struct BoundField {
    const FieldInfo* field;
    void* instance;  // the instance as the type that declares the field
};

// Each field is handed the instance cast to the type that declares it, so base fields stay right
// whatever the layout of the derived type.
std::vector<BoundField> Bind(const TypeInfo& type, Object& instance) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->Base()) chain.push_back(t);
    std::vector<BoundField> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        void* cast = (*it)->cast ? (*it)->cast(instance) : &instance;
        for (const FieldInfo& f : (*it)->fields) out.push_back({&f, cast});
    }
    return out;
}

}  // namespace

void DesignerFields::CheckNames(const TypeInfo& type, const nlohmann::json& fields) {
    if (!fields.is_object()) throw DataFileError({.field = "fields"}, "expected an object of field values");
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!type.FindField(it.key()))
            throw DataFileError({.component = type.name, .field = it.key()}, "unknown field of " + type.name);
}

void DesignerFields::Read(const TypeInfo& type, Object& instance, const nlohmann::json& fields, FieldContext& ctx) {
    CheckNames(type, fields);
    for (const BoundField& b : Bind(type, instance)) {
        auto value = fields.find(b.field->name);
        if (value == fields.end()) continue;
        if (!b.instance) throw DataFileError({.component = type.name, .field = b.field->name}, "instance is not a " + type.name);
        try {
            b.field->read(b.instance, *value, ctx);
        } catch (const FieldError& e) {
            throw DataFileError({.component = type.name, .field = b.field->name}, e.what());
        } catch (const nlohmann::json::exception& e) {
            // A codec that reads a value of the wrong kind without checking it first.
            throw DataFileError({.component = type.name, .field = b.field->name},
                                std::string("unreadable value: ") + e.what());
        }
    }
}

nlohmann::ordered_json DesignerFields::Write(const TypeInfo& type, Object& instance, FieldContext& ctx) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const BoundField& b : Bind(type, instance))
        if (b.instance && b.field->write) out[b.field->name] = JsonFile::Tidy(b.field->write(b.instance, ctx));
    return out;
}

}  // namespace engine
