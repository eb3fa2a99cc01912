#pragma once

#include <cstdint>

namespace engine {

// Handle to an agent of a NavigationWorld. The low 16 bits are a slot index and the high 16 bits
// that slot's generation, so a handle kept after RemoveAgent never reaches the agent that reuses
// the slot. The default value (0) means "no agent".
struct AgentId {
    std::uint32_t value = 0;

    constexpr explicit operator bool() const { return value != 0; }
    friend constexpr bool operator==(AgentId, AgentId) = default;
};

}  // namespace engine
