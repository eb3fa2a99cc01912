/*
 * Numbers objects from 1 with an atomic counter shared between threads.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++) {}

}  // namespace engine
