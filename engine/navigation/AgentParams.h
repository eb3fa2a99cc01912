#pragma once

namespace engine {

// How one navigation agent moves. Metres, seconds. Negative values are treated as zero; radius and
// height are kept above a centimetre.
struct AgentParams {
    // Top speed along the path, m/s.
    float speed = 3.5f;
    // Most the velocity may change per second, m/s². Also the braking rate after Stop().
    float acceleration = 8.0f;
    // The agent stops (velocity zero) once its remaining path distance is within this, m.
    // At 0 it stops within a few centimetres of the destination.
    float stoppingDistance = 0.0f;
    // Body radius used to keep agents apart, m. The walls' clearance comes from the mesh build
    // (NavBuildSettings::agentRadius), not from this.
    float radius = 0.5f;
    // Body height, m; agents overlap only when their heights overlap.
    float height = 2.0f;

    bool operator==(const AgentParams&) const = default;
};

}  // namespace engine
