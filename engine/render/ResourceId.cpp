#include "engine/render/ResourceId.h"

namespace engine {

namespace {

struct Slots {
    std::vector<uint32_t> generation;  // the live or last generation of each slot
    std::vector<bool> live;
    std::vector<uint32_t> free;
};

// Never destroyed: holders that outlive static destruction still release safely.
Slots& TheSlots() {
    static auto* slots = new Slots();
    return *slots;
}

}  // namespace

ResourceId ResourceId::Acquire() {
    Slots& s = TheSlots();
    uint32_t slot;
    if (!s.free.empty()) {
        slot = s.free.back();
        s.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(s.generation.size());
        s.generation.push_back(0);
        s.live.push_back(false);
        // Room for every slot to be released without growing the list (see PhysicsWorld's slots).
        if (s.free.capacity() < s.generation.capacity()) s.free.reserve(s.generation.capacity());
    }
    // Generation 0 is no handle; a slot that wrapped round skips it.
    if (++s.generation[slot] == 0) s.generation[slot] = 1;
    s.live[slot] = true;
    return {slot, s.generation[slot]};
}

void ResourceId::Release(ResourceId id) {
    if (!IsLive(id)) return;
    Slots& s = TheSlots();
    s.live[id.slot] = false;
    s.free.push_back(id.slot);
}

bool ResourceId::IsLive(ResourceId id) {
    const Slots& s = TheSlots();
    return !id.IsNone() && id.slot < s.generation.size() && s.live[id.slot] && s.generation[id.slot] == id.generation;
}

}  // namespace engine
