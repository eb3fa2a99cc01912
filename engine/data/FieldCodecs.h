/*
 * Converts engine values and references between JSON and typed fields, and registers component and
 * asset types. Each codec checks the JSON's shape and throws FieldError on a mismatch; the caller
 * adds the field's location. Numeric types share the helpers in detail, while references go
 * through the FieldContext, which turns paths and names into objects and back. The register
 * functions fill a TypeInfo with type-erased functions and return a builder for the added type.
 */
#pragma once

// Codecs for engine value types and references, and the component/asset registration helpers.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Asset.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

namespace detail {
// Goes through the float codec, so a vector element meets the same checks as a plain float field.
// A number refers to no object, hence the context without references.
inline float ReadNumber(const nlohmann::json& j) {
    float value = 0;
    NoReferences none;
    FieldCodec<float>::Read(value, j, none);
    return value;
}
// N comes from the array argument, so the required length cannot drift from the buffer's size.
template <size_t N>
void ReadFloats(float (&out)[N], const nlohmann::json& j, const char* what) {
    if (!j.is_array() || j.size() != N) throw FieldError(std::string("expected ") + what);
    for (size_t i = 0; i < N; i++) out[i] = ReadNumber(j[i]);
}
}  // namespace detail

template <>
struct FieldCodec<Vector3> {
    static std::string TypeName() { return "Vector3"; }
    static void Read(Vector3& out, const nlohmann::json& j, FieldContext&) {
        // Filled before out is touched, so a bad element throws while out still has its old value.
        float v[3];
        detail::ReadFloats(v, j, "[x, y, z]");
        out = {v[0], v[1], v[2]};
    }
    static nlohmann::json Write(const Vector3& v, FieldContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Vector2> {
    static std::string TypeName() { return "Vector2"; }
    static void Read(Vector2& out, const nlohmann::json& j, FieldContext&) {
        float v[2];
        detail::ReadFloats(v, j, "[x, y]");
        out = {v[0], v[1]};
    }
    static nlohmann::json Write(const Vector2& v, FieldContext&) { return {v.x, v.y}; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static std::string TypeName() { return "Rotation"; }
    static void Read(Quaternion& out, const nlohmann::json& j, FieldContext&) {
        float v[3];
        detail::ReadFloats(v, j, "Euler angles [x, y, z]");
        out = math::Euler(v[0], v[1], v[2]);
    }
    static nlohmann::json Write(const Quaternion& q, FieldContext&) {
        // Euler triples are not unique, so the angles written may differ from those once read
        // while describing the same rotation.
        Vector3 e = math::EulerAngles(q);
        return {e.x, e.y, e.z};
    }
};

template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "Color"; }
    static void Read(Color& out, const nlohmann::json& j, FieldContext&) {
        // Alpha may be left out and is then 1: [1, 0, 0] reads as opaque red.
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected [r, g, b] or [r, g, b, a]");
        out = {detail::ReadNumber(j[0]), detail::ReadNumber(j[1]), detail::ReadNumber(j[2]),
               j.size() == 4 ? detail::ReadNumber(j[3]) : 1.0f};
    }
    static nlohmann::json Write(const Color& c, FieldContext&) { return {c.r, c.g, c.b, c.a}; }
};

// References: objects and components by object path (null for none), assets by name.
template <class T>
struct FieldCodec<Ref<T>> {
    // Gives the kind name used in error messages, in TypeName and for asset lookup. Types other
    // than the two named here get theirs from the registry by typeid.
    static std::string RefKind() {
        if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
        else if constexpr (std::is_same_v<T, Transform>) return "Transform";
        else return TypeRegistry::NameOf(typeid(T));
    }
    static std::string TypeName() { return "Ref<" + RefKind() + ">"; }
    static void Read(Ref<T>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a path or name string, or null");
        const std::string key = j.get<std::string>();
        if constexpr (std::is_base_of_v<Asset, T>) {
            auto asset = ctx.ResolveAsset(RefKind(), key);
            if (!asset) throw FieldError("no " + RefKind() + " asset named '" + key + "'");
            // The lookup goes by kind name and returns a base type, so the actual type is checked
            // before the reference is set.
            T* typed = dynamic_cast<T*>(asset.get());
            if (!typed) throw FieldError("asset '" + key + "' is not a " + RefKind());
            out = typed;
        } else {
            // The object is resolved before its component, so a wrong path and a missing component
            // give different errors.
            GameObject* target = ctx.ResolveObject(key);
            if (!target) throw FieldError("no object at path '" + key + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                out = target;
            } else {
                // The predicate accepts types derived from T, so a field declared with a base
                // class can refer to a derived component.
                Object* c = ctx.ResolveComponent(key, [](Object& o) { return dynamic_cast<T*>(&o) != nullptr; });
                if (!c) throw FieldError("object '" + key + "' has no " + RefKind());
                out = dynamic_cast<T*>(c);
            }
        }
    }
    static nlohmann::json Write(const Ref<T>& r, FieldContext& ctx) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (std::is_base_of_v<Asset, T>) {
            return t->Name();
        } else {
            std::string path;
            if constexpr (std::is_same_v<T, GameObject>) path = ctx.PathOf(*t);
            else path = ctx.PathOf(t->GetGameObject());
            // An object without a path in this context is written as null, which reads back as no
            // reference.
            if (path.empty()) return nullptr;
            return path;
        }
    }
};

template <class T>
TypeBuilder<T> RegisterComponent(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.category = TypeCategory::Component;
    // Abstract types, and those without a default constructor, can still be registered, for
    // instance to hold fields for derived types; addTo and create then stay unset.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info.addTo = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
        info.create = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
    }
    // The conversion to void* happens from T*, because the T part may lie at another address than
    // the Object part. An instance of another type gives null, which DesignerFields::Read reports
    // as an error when a field is to be set.
    info.cast = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

template <class T>
TypeBuilder<T> RegisterAsset(const std::string& name) {
    static_assert(std::is_base_of_v<Asset, T>);
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.category = TypeCategory::Asset;
    // Assets get no addTo, as they are not attached to a GameObject; create is set under the same
    // condition as for components.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info.create = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
    info.cast = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

}  // namespace engine
