#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Errors.h"
#include "engine/core/Ref.h"
#include "engine/data/OperationArgument.h"

namespace engine {

class Component;
class GameObject;
class Object;

// Resolves references while fields are read from scene, template and asset files, and names the
// targets of references while fields are written back.
//
// A file is checked completely before any of its objects exist: while it is checked, the objects
// handed out are stand-ins that carry a name and no components, and the components handed out are
// detached instances. Codecs therefore find components through ResolveComponent, never through
// the components of the object that ResolveObject returned.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object at a path within the scene or template being read; nullptr when missing.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    // The first component of the object at path that `accepts` takes; nullptr when the object or
    // such a component is missing. The default searches the live components of ResolveObject(path).
    virtual Object* ResolveComponent(const std::string& path, const std::function<bool(Object&)>& accepts);
    // The asset of the registered type with that name; nullptr when missing.
    virtual std::shared_ptr<Object> ResolveAsset(const std::string& typeName, const std::string& name) = 0;
    // The path a reference to this object is written as; empty when the object cannot be named from
    // the file being written (the reference is then written as none).
    virtual std::string PathOf(const GameObject& object) = 0;
};

// A context for values that hold no references: defaults of fresh instances.
class NoReferences : public FieldContext {
public:
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    std::shared_ptr<Object> ResolveAsset(const std::string&, const std::string&) override { return nullptr; }
    std::string PathOf(const GameObject&) override { return {}; }
};

// Thrown by field readers; the loader adds the file, object and field to the message.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a number field takes, both ends included. A value outside is refused as the field is
// read, with the range in the message; for a list of numbers, each item.
struct FieldRange {
    double min;
    double max;

    bool Holds(double value) const { return value >= min && value <= max; }
    // "0 to 3600"
    std::string Text() const;
    // Throws FieldError when j is a number outside the range, or a list holding one; other
    // values are left to the field's codec.
    void Check(const nlohmann::json& j) const;
};

struct FieldInfo {
    std::string name;
    std::string typeName;   // "int", "float", "bool", "string", "Vector3", "Ref<GameObject>", ...
    std::string refKind;    // for references: the target's type name; empty otherwise
    nlohmann::json defaultValue;
    std::optional<FieldRange> range;  // number fields given one with TypeBuilder::Range
    std::function<void(void* instance, const nlohmann::json& value, FieldContext& ctx)> read;
    std::function<nlohmann::json(const void* instance, FieldContext& ctx)> write;
};

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    std::function<void(void* instance, const OperationArgument& arg)> call;
    // Object arguments only: the type taken (GameObject or a component type), whether an object
    // is that type, and whether none is refused (a parameter taken by reference).
    std::type_index argumentType = typeid(void);
    std::function<bool(Object&)> acceptsArgument;
    bool argumentRequired = false;
};

// SceneObject is GameObject itself: a listener target with operations, never a component.
enum class TypeCategory { Component, Asset, Record, SceneObject };

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    TypeCategory category = TypeCategory::Component;
    int executionOrder = 0;
    std::type_index baseType = typeid(void);  // resolved on lookup: registration order is free
    std::function<Component*(GameObject&)> addTo;        // components
    // A detached instance: an asset read from a file, or a component that a file's values are
    // checked against before its objects are created (it never joins an object or the engine).
    std::function<std::shared_ptr<Object>()> create;
    std::function<void*(Object&)> cast;                  // Object -> this type's instance pointer
    std::vector<FieldInfo> fields;                       // in declaration order, own fields only
    std::vector<OperationInfo> operations;

    // The registered base type; for a component type registered without one, Component (whose
    // operations every component shares).
    const TypeInfo* Base() const;
    // Searches this type, then its bases.
    const FieldInfo* FindField(const std::string& fieldName) const;
    const OperationInfo* FindOperation(const std::string& operationName) const;
    // The operation of that name that takes an argument of arg's kind (a name may be registered
    // once per argument kind), searching this type and then its bases; failing that, one that
    // takes a float when arg holds an int, arg then being converted. nullptr when none.
    const OperationInfo* MatchOperation(const std::string& operationName, OperationArgument& arg) const;
    // Base fields first, then own fields, each in declaration order.
    std::vector<const FieldInfo*> AllFields() const;
};

// Every component, asset and record type registers its name, designer fields and operations.
// Registration happens during static initialisation; lookups afterwards on any thread.
class TypeRegistry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    // Registered name, or the implementation's type name when unregistered.
    static std::string NameOf(std::type_index type);
    static int ExecutionOrderOf(std::type_index type);
    static std::vector<const TypeInfo*> All();
    // Calls a registered operation on an object, a component or an asset; false (with an error
    // line) when the operation is unknown, its argument kind does not match, or an object argument
    // is of another type (or none where the operation needs one).
    static bool Call(Object& target, const std::string& operation, const OperationArgument& arg = {});
};

// ---- field codecs: how each field type is read from and written to JSON ----

template <class V, class Enable = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static std::string TypeName() {
        if constexpr (std::is_same_v<V, bool>) return "bool";
        else if constexpr (std::is_same_v<V, std::string>) return "string";
        else if constexpr (std::is_floating_point_v<V>) return "float";
        else return "int";
    }
    static void Read(V& out, const nlohmann::json& j, FieldContext&) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) throw FieldError("expected true or false");
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!j.is_string()) throw FieldError("expected a string");
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!j.is_number()) throw FieldError("expected a number");
            // Checked, because a double beyond the type's range does not convert.
            if (const double d = j.get<double>(); std::abs(d) > std::numeric_limits<V>::max())
                throw FieldError("the number " + j.dump() + " is out of range");
        } else {
            if (!j.is_number_integer()) throw FieldError("expected an integer");
            // Checked, because get<V> would wrap a value out of range into another number.
            const bool fits = j.is_number_unsigned()
                                  ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<V>::max())
                                  : std::in_range<V>(j.get<int64_t>());
            if (!fits) throw FieldError("the integer " + j.dump() + " is out of range");
        }
        out = j.get<V>();
    }
    static nlohmann::json Write(const V& v, FieldContext&) { return v; }
};

// An enumeration field holds a value from 0 to its type's last, which the type declares beside
// itself for argument-dependent lookup to find:
//     constexpr BannerTypes LastEnumValue(BannerTypes) { return BannerTypes::CustomSize; }
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return "enum"; }
    static void Read(E& out, const nlohmann::json& j, FieldContext&) {
        if (!j.is_number_integer()) throw FieldError("expected an integer enumeration value");
        constexpr int64_t last = static_cast<int64_t>(LastEnumValue(E{}));
        const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(last)
                                                 : j.get<int64_t>() >= 0 && j.get<int64_t>() <= last;
        if (!fits)
            throw FieldError("the enumeration value " + j.dump() + " is out of range (0 to " + std::to_string(last) + ")");
        out = static_cast<E>(j.get<int64_t>());
    }
    static nlohmann::json Write(const E& v, FieldContext&) { return static_cast<int>(v); }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string TypeName() { return "list<" + FieldCodec<V>::TypeName() + ">"; }
    static void Read(std::vector<V>& out, const nlohmann::json& j, FieldContext& ctx) {
        if (!j.is_array()) throw FieldError("expected a list");
        std::vector<V> result(j.size());
        for (size_t i = 0; i < j.size(); i++) {
            try {
                FieldCodec<V>::Read(result[i], j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
        out = std::move(result);
    }
    static nlohmann::json Write(const std::vector<V>& v, FieldContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& x : v) a.push_back(FieldCodec<V>::Write(x, ctx));
        return a;
    }
};

namespace detail {
template <class T>
void ReadRecordFields(T& out, const nlohmann::json& j, FieldContext& ctx);
template <class T>
nlohmann::json WriteRecordFields(const T& v, FieldContext& ctx);
}  // namespace detail

// Plain record types (settings records) registered with RegisterRecord<T>. Chosen by the marker
// alone: a trait such as is_default_constructible can be asked of a nested record before its
// enclosing class is complete, and clang then keeps the answer "no".
template <class V>
struct FieldCodec<V, std::void_t<typename V::IsDesignerRecord>> {
    static std::string TypeName() { return TypeRegistry::NameOf(typeid(V)); }
    static void Read(V& out, const nlohmann::json& j, FieldContext& ctx) { detail::ReadRecordFields(out, j, ctx); }
    static nlohmann::json Write(const V& v, FieldContext& ctx) { return detail::WriteRecordFields(v, ctx); }
};

// ---- object parameters of operations: T*, T&, Ref<T> or const Ref<T>& of GameObject or a component ----

namespace detail {
template <class P>
struct ObjectParameter {
    static constexpr bool valid = false;
};
template <class U>
struct ObjectParameter<U*> {
    using Target = U;
    static constexpr bool valid = true;
    static constexpr bool required = false;
    static U* From(Object* o) { return dynamic_cast<U*>(o); }
};
template <class U>
struct ObjectParameter<U&> {
    using Target = U;
    static constexpr bool valid = true;
    static constexpr bool required = true;
    static U& From(Object* o) {
        U* target = dynamic_cast<U*>(o);
        if (!target) throw MissingReferenceError("The object argument is none or of another type");
        return *target;
    }
};
template <class U>
struct ObjectParameter<Ref<U>> {
    using Target = U;
    static constexpr bool valid = true;
    static constexpr bool required = false;
    static Ref<U> From(Object* o) { return Ref<U>(dynamic_cast<U*>(o)); }
};
template <class U>
struct ObjectParameter<const Ref<U>&> : ObjectParameter<Ref<U>> {};

template <class P>
concept ObjectParameterType =
    ObjectParameter<P>::valid && (std::is_same_v<std::remove_cv_t<typename ObjectParameter<P>::Target>, GameObject> ||
                                  std::is_base_of_v<Component, std::remove_cv_t<typename ObjectParameter<P>::Target>>);
}  // namespace detail

// ---- registration ----

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    TypeBuilder& Field(const std::string& name, V T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<V>::TypeName();
        f.refKind = RefKindOf<V>();
        f.read = [member](void* inst, const nlohmann::json& j, FieldContext& ctx) {
            FieldCodec<V>::Read(static_cast<T*>(inst)->*member, j, ctx);
        };
        f.write = [member](const void* inst, FieldContext& ctx) {
            return FieldCodec<V>::Write(static_cast<const T*>(inst)->*member, ctx);
        };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            // The default is what a fresh instance holds; references and events have none.
            if (f.refKind.empty()) {
                NoReferences ctx;
                try {
                    static const T fresh{};
                    f.defaultValue = FieldCodec<V>::Write(fresh.*member, ctx);
                } catch (...) {
                }
            }
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& Operation(const std::string& name, void (T::*fn)()) {
        return AddOp(name, ArgumentKind::None, [fn](void* i, const OperationArgument&) { (static_cast<T*>(i)->*fn)(); });
    }
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(int)) {
        return AddOp(name, ArgumentKind::Int, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(std::get<int>(a));
        });
    }
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(float)) {
        return AddOp(name, ArgumentKind::Float, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(std::get<float>(a));
        });
    }
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(bool)) {
        return AddOp(name, ArgumentKind::Bool, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(std::get<bool>(a));
        });
    }
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(std::string)) {
        return AddOp(name, ArgumentKind::String, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(std::get<std::string>(a));
        });
    }
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(const std::string&)) {
        return AddOp(name, ArgumentKind::String, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(std::get<std::string>(a));
        });
    }
    // An object argument: GameObject* or a component type's T*, T&, Ref<T> or const Ref<T>&.
    template <class P>
        requires detail::ObjectParameterType<P>
    TypeBuilder& Operation(const std::string& name, void (T::*fn)(P)) {
        AddOp(name, ArgumentKind::Object, [fn](void* i, const OperationArgument& a) {
            (static_cast<T*>(i)->*fn)(ArgumentAs<P>(a));
        });
        return DescribeObjectParameter<P>();
    }

    // An operation written as a function of the instance, for a member that takes more than one
    // argument or defaulted ones: .Operation("CrossFade", +[](Animation& a, const std::string& s) {...}).
    template <class... A>
        requires(sizeof...(A) <= 1)
    TypeBuilder& Operation(const std::string& name, void (*fn)(T&, A...)) {
        AddOp(name, KindOfParameter<A...>(), [fn](void* i, const OperationArgument& a) {
            if constexpr (sizeof...(A) == 0) {
                (void)a;
                fn(*static_cast<T*>(i));
            } else {
                fn(*static_cast<T*>(i), ArgumentAs<A...>(a));
            }
        });
        if constexpr ((detail::ObjectParameterType<A> && ...) && sizeof...(A) == 1) DescribeObjectParameter<A...>();
        return *this;
    }

    // Operations that return a result (Animation::Play answers whether the clip exists): designer
    // wiring calls them for their effect, so the result is dropped.
    template <class R>
        requires(!std::is_void_v<R>)
    TypeBuilder& Operation(const std::string& name, R (T::*fn)()) {
        return AddOp(name, ArgumentKind::None, [fn](void* i, const OperationArgument&) { (void)(static_cast<T*>(i)->*fn)(); });
    }
    template <class R>
        requires(!std::is_void_v<R>)
    TypeBuilder& Operation(const std::string& name, R (T::*fn)(const std::string&)) {
        return AddOp(name, ArgumentKind::String, [fn](void* i, const OperationArgument& a) {
            (void)(static_cast<T*>(i)->*fn)(std::get<std::string>(a));
        });
    }

    // A field read and written through the type's accessors, so that a value from a scene file
    // passes the same rule as one set by code (Image's fill amount is kept within 0..1).
    template <class V>
    TypeBuilder& Property(const std::string& name, V (T::*get)() const, void (T::*set)(V)) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<V>::TypeName();
        f.read = [set](void* inst, const nlohmann::json& j, FieldContext& ctx) {
            V value{};
            FieldCodec<V>::Read(value, j, ctx);
            (static_cast<T*>(inst)->*set)(value);
        };
        f.write = [get](const void* inst, FieldContext& ctx) {
            return FieldCodec<V>::Write((static_cast<const T*>(inst)->*get)(), ctx);
        };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            NoReferences ctx;
            static const T fresh{};
            f.defaultValue = FieldCodec<V>::Write((fresh.*get)(), ctx);
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Limits the values of the field just added (a number, or a list of numbers): a file's value
    // outside the range is refused like a value of the wrong type.
    //     .Field("Attempts", &AdHandler::Attempts).Range({0, 100})
    TypeBuilder& Range(FieldRange range) {
        FieldInfo& f = info_.fields.back();
        f.range = range;
        f.read = [range, read = std::move(f.read)](void* inst, const nlohmann::json& j, FieldContext& ctx) {
            range.Check(j);
            read(inst, j, ctx);
        };
        return *this;
    }

    // Runs before (negative) or after (positive) types of the default order 0 in every moment.
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }
    // Inherits the registered fields and operations of a base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = typeid(B);
        return *this;
    }

private:
    template <class V>
    static std::string RefKindOf();

    template <class... A>
    static constexpr ArgumentKind KindOfParameter() {
        if constexpr (sizeof...(A) == 0) return ArgumentKind::None;
        else if constexpr ((detail::ObjectParameterType<A> && ...)) return ArgumentKind::Object;
        else if constexpr ((std::is_same_v<std::decay_t<A>, bool> && ...)) return ArgumentKind::Bool;
        else if constexpr ((std::is_same_v<std::decay_t<A>, int> && ...)) return ArgumentKind::Int;
        else if constexpr ((std::is_same_v<std::decay_t<A>, float> && ...)) return ArgumentKind::Float;
        else {
            static_assert((std::is_same_v<std::decay_t<A>, std::string> && ...),
                          "operations take no argument, an int, float, bool or string, or an object or component");
            return ArgumentKind::String;
        }
    }

    // The argument as the operation's parameter P takes it.
    template <class P>
    static decltype(auto) ArgumentAs(const OperationArgument& a) {
        if constexpr (detail::ObjectParameterType<P>) return detail::ObjectParameter<P>::From(std::get<Ref<Object>>(a).Get());
        else return std::get<std::decay_t<P>>(a);
    }

    // Completes the operation just added with the object type its parameter P takes.
    template <class P>
    TypeBuilder& DescribeObjectParameter() {
        using Target = std::remove_cv_t<typename detail::ObjectParameter<P>::Target>;
        OperationInfo& op = info_.operations.back();
        op.argumentType = typeid(Target);
        op.acceptsArgument = [](Object& o) { return dynamic_cast<Target*>(&o) != nullptr; };
        op.argumentRequired = detail::ObjectParameter<P>::required;
        return *this;
    }

    TypeBuilder& AddOp(const std::string& name, ArgumentKind kind,
                       std::function<void(void*, const OperationArgument&)> call) {
        OperationInfo op;
        op.name = name;
        op.argument = kind;
        op.call = std::move(call);
        info_.operations.push_back(std::move(op));
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
template <class V>
std::string TypeBuilder<T>::RefKindOf() {
    if constexpr (requires { FieldCodec<V>::RefKind(); }) return FieldCodec<V>::RefKind();
    else return {};
}

// Registers a type that no file can create (it gets no factory): Component, whose operations every
// component type shares; GameObject, a listener target; a resource type loaded by other means.
template <class T>
TypeBuilder<T> RegisterType(const std::string& name, TypeCategory category) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.category = category;
    info.cast = [](Object& o) -> void* { return dynamic_cast<T*>(&o); };
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}
// Registers a component type (T derives from Component).
template <class T>
TypeBuilder<T> RegisterComponent(const std::string& name);
// Registers a configuration asset type (T derives from Asset).
template <class T>
TypeBuilder<T> RegisterAsset(const std::string& name);
// Registers a plain record type used as a field (T has `using IsDesignerRecord = void;`).
template <class T>
TypeBuilder<T> RegisterRecord(const std::string& name) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.category = TypeCategory::Record;
    return TypeBuilder<T>(TypeRegistry::Add(std::move(info)));
}

namespace detail {
template <class T>
void ReadRecordFields(T& out, const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object");
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) throw FieldError("record type is not registered");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) throw FieldError("unknown field '" + it.key() + "' of " + info->name);
        try {
            f->read(&out, it.value(), ctx);
        } catch (const FieldError& e) {
            throw FieldError(it.key() + ": " + e.what());
        }
    }
}
template <class T>
nlohmann::json WriteRecordFields(const T& v, FieldContext& ctx) {
    nlohmann::json o = nlohmann::json::object();
    const TypeInfo* info = TypeRegistry::Find(typeid(T));
    if (!info) return o;
    for (const FieldInfo* f : info->AllFields()) o[f->name] = f->write(&v, ctx);
    return o;
}
}  // namespace detail

}  // namespace engine

// Designer events are fields too; their codec needs this whole header.
#include "engine/data/DesignerEventCodec.h"
