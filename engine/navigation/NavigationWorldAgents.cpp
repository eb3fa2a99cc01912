/*
 * Hands out agent slots and resolves ids back to them, leaving the mesh and crowd work to Attach,
 * Detach and ApplyParams. An id packs a slot index with that slot's generation, and the public
 * calls here go through Find, which rejects ids whose slot has been freed. A slot's crowdIndex is
 * the shared sign of being on the mesh: 0 or more means the agent is in the crowd, -1 that only
 * its stored position counts.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

// The agent bookkeeping both navigation back ends share: slots, generational ids, parameters.
namespace engine {
namespace {

// Low 16 bits hold the slot index, high 16 the generation: 0x00020003 is slot 3, generation 2.
constexpr std::uint32_t kIndexBits = 16;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr float kMaxStep = 1.0f / 30.0f;
constexpr int kMaxSubSteps = 8;


// Testing isfinite first turns NaN and infinity into 0 along with negatives. Radius and height
// then get a floor, so an infinite radius ends up as 0.01.
AgentParams Sanitised(AgentParams p) {
    auto nonNegative = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    p.speed = nonNegative(p.speed);
    p.acceleration = nonNegative(p.acceleration);
    p.stoppingDistance = nonNegative(p.stoppingDistance);
    p.radius = std::max(nonNegative(p.radius), 0.01f);
    p.height = std::max(nonNegative(p.height), 0.01f);
    return p;
}

}  // namespace

NavigationWorld::NavigationWorld() : NavigationWorld(Options{}) {}

NavigationWorld::NavigationWorld(const Options& options) : options_(options) {
    // With at most 65535 slots the highest index is 65534, which fits both the id's index bits and
    // the uint16_t free list.
    options_.maxAgents = std::clamp(options_.maxAgents, 1, static_cast<int>(kIndexMask));
    slots_.resize(options_.maxAgents);
    freeSlots_.reserve(options_.maxAgents);
    // Hand out low slots first.
    for (int i = options_.maxAgents - 1; i >= 0; --i)
        freeSlots_.push_back(static_cast<std::uint16_t>(i));
}

NavigationWorld::~NavigationWorld() = default;

AgentId NavigationWorld::AddAgent(const glm::vec3& position, const AgentParams& params) {
    if (freeSlots_.empty()) {
        Log::Warning("navigation: agent limit reached");
        return {};
    }
    const std::uint16_t index = freeSlots_.back();
    freeSlots_.pop_back();
    AgentSlot& slot = slots_[index];
    slot.used = true;
    slot.active = true;
    slot.hasDestination = false;
    slot.crowdIndex = -1;
    slot.params = Sanitised(params);
    slot.position = position;
    ++agentCount_;
    // Attach reads the stored position and the active flag, so it comes after the slot is filled
    // in. If it finds no mesh the agent still exists, with crowdIndex -1.
    Attach(slot);
    return AgentId{(static_cast<std::uint32_t>(slot.generation) << kIndexBits) | index};
}

void NavigationWorld::RemoveAgent(AgentId id) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    Detach(*slot);
    slot->used = false;
    // Generation 0 is skipped so no handle ever encodes to the empty id.
    slot->generation = static_cast<std::uint16_t>(slot->generation + 1);
    // The generation moves on at removal, not at reuse, so copies of the old id fail at once even
    // while the slot is free.
    if (slot->generation == 0) slot->generation = 1;
    freeSlots_.push_back(static_cast<std::uint16_t>(slot - slots_.data()));
    --agentCount_;
}

bool NavigationWorld::IsValid(AgentId id) const { return Find(id) != nullptr; }

void NavigationWorld::SetParams(AgentId id, const AgentParams& params) {
    AgentSlot* slot = Find(id);
    if (!slot) return;
    // Agents hand their parameters over with every new destination; the crowd already has these.
    const AgentParams sanitised = Sanitised(params);
    // Both sides are sanitised; comparing the raw input would make a speed of -1 look like a
    // change on every call.
    if (sanitised == slot->params) return;
    slot->params = sanitised;
    ApplyParams(*slot);
}

AgentParams NavigationWorld::GetParams(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot ? slot->params : AgentParams{};
}

// Detach stores the agent's crowd position in the slot, so the new position must be written after
// it or it would be overwritten. An inactive agent just has its position stored, and the result is
// false.
bool NavigationWorld::Warp(AgentId id, const glm::vec3& position) {
    AgentSlot* slot = Find(id);
    if (!slot) return false;
    Detach(*slot);
    slot->position = position;
    Attach(*slot);
    return slot->crowdIndex >= 0;
}

void NavigationWorld::SetAgentActive(AgentId id, bool active) {
    AgentSlot* slot = Find(id);
    if (!slot || slot->active == active) return;
    // The flag is set before Attach, which places active agents only.
    if (active) {
        slot->active = true;
        Attach(*slot);
    } else {
        Detach(*slot);
        slot->active = false;
    }
}

bool NavigationWorld::IsAgentActive(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->active;
}

NavigationWorld::AgentSlot* NavigationWorld::Find(AgentId id) {
    return const_cast<AgentSlot*>(std::as_const(*this).Find(id));
}

// The empty id carries generation 0, which no slot has. The used test matters as well: a free slot
// already holds the generation its next agent will get.
const NavigationWorld::AgentSlot* NavigationWorld::Find(AgentId id) const {
    const std::uint32_t index = id.value & kIndexMask;
    const std::uint32_t generation = id.value >> kIndexBits;
    if (index >= slots_.size()) return nullptr;
    const AgentSlot& slot = slots_[index];
    if (!slot.used || slot.generation != generation) return nullptr;
    return &slot;
}

bool NavigationWorld::HasPath(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->crowdIndex >= 0 && slot->hasDestination;
}

bool NavigationWorld::IsOnMesh(AgentId id) const {
    const AgentSlot* slot = Find(id);
    return slot && slot->crowdIndex >= 0;
}

// A dt of 0.05 gives ceil(1.5) = 2 steps of 0.025. The limit is compared as a float, so a huge dt
// is not converted to an int it cannot fit, and the minimum of 1 keeps the division valid when dt
// is 0.
int NavigationWorld::SubSteps(float dt, float& step) {
    const float wanted = std::ceil(dt / kMaxStep);
    const int steps = wanted >= kMaxSubSteps ? kMaxSubSteps : std::max(1, static_cast<int>(wanted));
    step = dt / static_cast<float>(steps);
    return steps;
}

}  // namespace engine
