/*
 * Hands out instance ids as objects are default-constructed, and throws the missing-reference
 * error.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <string>

#include "engine/core/Errors.h"

namespace engine {

namespace {
// Atomic, so concurrent constructions get distinct ids; the first is 1.
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

void ThrowMissingReference(const char* typeName) {
    throw MissingReferenceError(std::string("The reference of type ") + typeName +
                                " is not set or its target has been destroyed");
}

}  // namespace engine
