#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A generational handle of something a renderer keeps GPU resources for (a mesh). A slot is
// reused once its holder is gone, under a new generation, so a handle never names a later holder:
// a cache keyed by it cannot hand one object's resources to another that took its place (or its
// address). Generation 0 is no handle. Main thread only.
struct ResourceId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool IsNone() const { return generation == 0; }
    friend bool operator==(const ResourceId&, const ResourceId&) = default;

    // A new handle for a new holder, and the end of one (its slot is free for the next).
    static ResourceId Acquire();
    static void Release(ResourceId id);
    // True while the holder of the handle lives.
    static bool IsLive(ResourceId id);
};

// A ResourceId owned by its holder: made with it, a new one for a copy, released with it.
class OwnedResourceId {
public:
    OwnedResourceId() : id_(ResourceId::Acquire()) {}
    OwnedResourceId(const OwnedResourceId&) : id_(ResourceId::Acquire()) {}
    OwnedResourceId& operator=(const OwnedResourceId&) { return *this; }
    ~OwnedResourceId() { ResourceId::Release(id_); }
    ResourceId Get() const { return id_; }

private:
    ResourceId id_;
};

}  // namespace engine
