/*
 * Keeps the process-wide table of registered types, found by name or by C++ type, and answers
 * which fields and operations a type has, inherited ones included. Searches start at the type and
 * climb through Base(), which looks the next type up in the table at each step. Call joins the
 * parts: it finds the target's type, matches the operation, checks an object argument and invokes
 * the function. The mutex is not recursive, so functions that take it do not call one another
 * while holding it.
 */
#include "engine/data/TypeRegistry.h"

#include <cxxabi.h>

#include <cmath>
#include <iterator>  // Required for: std::size()
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/FloatText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

// byName owns the entries and byType points into them. Each entry is allocated on its own, so its
// address stays the same as the maps grow; builders and callers keep such pointers.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<TypeInfo>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Types register during static initialisation, whose order across source files is not fixed, so
// the table is created by whichever call comes first.
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object* FieldContext::ResolveComponent(const std::string& path, const std::function<bool(Object&)>& accepts) {
    GameObject* object = ResolveObject(path);
    if (!object) return nullptr;
    // A destroyed component can still be in the list; skipping it lets a later live one match.
    for (const auto& c : object->Components())
        if (!c->IsDestroyed() && accepts(*c)) return c.get();
    return nullptr;
}

std::string FieldRange::Text() const {
    const auto number = [](double value) {
        // Whole numbers lose their fraction, so 3600.0 gives "3600" while 0.5 goes to
        // ShortestText. The limit keeps the cast within int64_t and sends infinity the other way.
        if (std::trunc(value) == value && std::abs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
        return ShortestText(static_cast<float>(value));
    };
    return number(min) + " to " + number(max);
}

void FieldRange::Check(const nlohmann::json& j) const {
    if (j.is_number()) {
        if (!Holds(j.get<double>())) throw FieldError("the value " + j.dump() + " is out of range (" + Text() + ")");
    } else if (j.is_array()) {
        // Lists are checked by recursion, each level adding its position from 0. With the range 0
        // to 100, [1, 500] gives "item 1: the value 500 is out of range (0 to 100)".
        for (size_t i = 0; i < j.size(); i++) {
            try {
                Check(j[i]);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
}

const TypeInfo* TypeInfo::Base() const {
    if (baseType != typeid(void)) return TypeRegistry::Find(baseType);
    // Component itself is excluded, or it would be its own base and every climb through the bases
    // would never end.
    if (category == TypeCategory::Component && type != typeid(Component)) return TypeRegistry::Find(typeid(Component));
    return nullptr;
}

// The nearest type wins: a field hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

ArgumentKind ArgumentKindOf(const OperationArgument& argument) {
    // Indexed by the variant's active alternative, so the order here must follow the alternatives
    // of OperationArgument. The assertion below compares only the counts.
    static constexpr ArgumentKind kinds[] = {ArgumentKind::None, ArgumentKind::Int, ArgumentKind::Float,
                                             ArgumentKind::Bool, ArgumentKind::String, ArgumentKind::Object};
    static_assert(std::size(kinds) == std::variant_size_v<OperationArgument>);
    return kinds[argument.index()];
}

const OperationInfo* TypeInfo::MatchOperation(const std::string& operationName, OperationArgument& arg) const {
    const ArgumentKind given = ArgumentKindOf(arg);
    const OperationInfo* widened = nullptr;
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const OperationInfo& o : t->operations) {
            if (o.name != operationName) continue;
            // An exact match anywhere up the chain beats a widened one, so the search goes on
            // after a float candidate. Given the int 3, a base's int version is chosen over the
            // type's own float version.
            if (o.argument == given) return &o;
            // Whole numbers are accepted where a float is expected.
            if (!widened && o.argument == ArgumentKind::Float && given == ArgumentKind::Int) widened = &o;
        }
    // Converted only after the search, so arg is unchanged when an exact match is found or nothing
    // fits. The int 3 becomes 3.0f.
    if (widened) arg = static_cast<float>(std::get<int>(arg));
    return widened;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& operationName) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const OperationInfo& o : t->operations)
            if (o.name == operationName) return &o;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // A name declared in both base and derived type appears twice, the derived one last. The
    // pointers lead into the fields vectors, so adding a field to one of these types can
    // invalidate them.
    if (const TypeInfo* b = Base()) out = b->AllFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto ptr = std::make_unique<TypeInfo>(std::move(info));
    // Taken before the pointer is moved into the map. The caller fills in fields and operations
    // through this reference after the lock is released, so lookups from other threads must wait
    // until registration is over.
    TypeInfo& ref = *ptr;
    r.byType[ref.type] = &ref;
    r.byName[ref.name] = std::move(ptr);
    return ref;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

// Matches the exact type only: an unregistered class is not found through a registered base.
const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) {
    if (const TypeInfo* info = Find(type)) return info->name;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled text is allocated with malloc and belongs to the caller. It has been copied
    // into name by now, and freeing null does nothing.
    std::free(demangled);
    return name;
}

int TypeRegistry::ExecutionOrderOf(std::type_index type) {
    const TypeInfo* info = Find(type);
    return info ? info->executionOrder : 0;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the types come out sorted by name.
    for (auto& [name, info] : r.byName) out.push_back(info.get());
    return out;
}

bool TypeRegistry::Call(Object& target, const std::string& operation, const OperationArgument& arg) {
    // typeid of a reference to a polymorphic object gives its actual class, so that class itself
    // has to be registered.
    const TypeInfo* info = Find(typeid(target));
    if (!info) {
        Log::Error("Cannot call " + operation + "(): type " + NameOf(typeid(target)) + " is not registered");
        return false;
    }
    // A copy, because matching may turn an int into a float and the caller's argument is const.
    OperationArgument actual = arg;
    const OperationInfo* op = info->MatchOperation(operation, actual);
    if (!op) {
        Log::Error("Cannot call " + info->name + "." + operation + "(): " +
                   (info->FindOperation(operation) ? "wrong argument kind" : "no such operation"));
        return false;
    }
    if (op->argument == ArgumentKind::Object) {
        Object* given = std::get<Ref<Object>>(actual).Get();
        // A given object must be of the accepted type, and none is refused only where the
        // parameter needs one: an operation taking T& stops here, while one taking T* is called
        // with null.
        if (given ? !op->acceptsArgument(*given) : op->argumentRequired) {
            Log::Error("Cannot call " + info->name + "." + operation + "(): " + (given ? "its argument is not a " : "no ") +
                       NameOf(op->argumentType) + (given ? "" : " given"));
            return false;
        }
    }
    // The function takes a void pointer, so the conversion from Object happens here, where the
    // type is still known; with several bases the two addresses can differ.
    void* instance = info->cast ? info->cast(target) : &target;
    op->call(instance, actual);
    return true;
}

}  // namespace engine
