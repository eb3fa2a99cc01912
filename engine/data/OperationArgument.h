#pragma once

#include <string>
#include <variant>

#include "engine/core/Ref.h"

namespace engine {

class Object;

// The argument of an operation called by a button, an animation event or a designer event. An
// object argument is an object or a component of the scene; it reads as none once destroyed.
using OperationArgument = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

enum class ArgumentKind { None, Int, Float, Bool, String, Object };

// The kind of argument held (None for std::monostate).
ArgumentKind ArgumentKindOf(const OperationArgument& argument);

}  // namespace engine
