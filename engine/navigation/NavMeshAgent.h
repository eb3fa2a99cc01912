#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/AgentId.h"

namespace engine {

// Walks its object along the navigation mesh toward a destination, every frame on scaled time
// (frozen at time scale 0). A disabled agent leaves its object where it is. Metres, seconds,
// degrees.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second the object turns toward its heading
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    // Height of the object's origin above the agent's feet on the mesh.
    float baseOffset = 0.0f;

    // Refused (false, with a warning) when the agent is disabled or not on the mesh.
    bool SetDestination(const Vector3& target);
    void ResetPath();
    bool IsStopped() const { return isStopped_; }
    // true: halts where it is and keeps the destination; false: goes on.
    void SetIsStopped(bool stopped);
    bool HasPath() const;
    float RemainingDistance() const;
    bool IsOnNavMesh() const;
    Vector3 Velocity() const;
    Vector3 Destination() const { return destination_; }
    // Teleports the agent and its object.
    bool Warp(const Vector3& position);
    void SetSpeed(float s);
    void SetStoppingDistance(float d);
    // The agent in the navigation world (NavigationSystem::World()); empty while never enabled.
    AgentId Id() const { return id_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    AgentId id_;
    Vector3 destination_{0, 0, 0};
    Vector3 lastWritten_{0, 0, 0};
    bool hasWritten_ = false;
    // A refused SetDestination has been reported; cleared when the agent is switched on or off or a
    // request succeeds, so a refusal repeated every frame is written once.
    bool refusalReported_ = false;
    void ReportRefusal();
    bool isStopped_ = false;
};

}  // namespace engine
