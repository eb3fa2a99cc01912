#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/AgentId.h"
#include "engine/navigation/AgentParams.h"
#include "engine/navigation/NavBuildInput.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

// A level's navigation mesh and the agents walking on it.
//
// Units: metres, seconds, +Y up. Agent positions are on the mesh surface (feet), not the
// body's centre.
//
// Threads: none of it is thread-safe; call everything from one thread (the game thread). Build
// runs synchronously on the calling thread.
//
// Lifetime: agents belong to the world, not to its mesh. An AgentId stays valid until RemoveAgent
// or the world's destruction; a stale or empty id is ignored by every call (getters then return
// zero, false or an empty result). Build and Clear keep every agent: on a successful Build each
// active agent is placed on the new mesh at its last position and resumes its destination, or,
// if nothing of the new mesh is near, is reported off the mesh (IsOnMesh false) and stands still
// until a Warp or a later Build puts it back. A failed Build changes nothing.
class NavigationWorld {
public:
    struct Options {
        // Agents the world can hold at once (at most 65535).
        int maxAgents = 128;
        // Half extents of the box searched for the mesh around a position given to AddAgent,
        // Warp, SetDestination and FindPath; nothing in it means "off the mesh".
        glm::vec3 agentSearchExtents{1.0f, 2.0f, 1.0f};
    };

    NavigationWorld();
    explicit NavigationWorld(const Options& options);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Builds a single-tile mesh from the level geometry and replaces the current one. Returns false
    // (and logs a warning saying why) when the input is empty, malformed or has nowhere to walk;
    // the previous mesh and agents are then left as they were.
    bool Build(const NavBuildInput& input);
    // The mesh Build would make, as Detour's own serialised tile data (what a baked mesh file
    // holds), without touching the world. false (and a warning) as for Build. Any thread.
    static bool BuildTile(const NavBuildInput& input, std::vector<unsigned char>& tile);
    // Replaces the current mesh by one read from tile data that BuildTile made from an input with
    // these settings; agents are kept as by Build. false (and a warning), changing nothing, when
    // Detour refuses the data.
    bool Load(std::span<const unsigned char> tile, const NavBuildSettings& settings);
    // Drops the mesh; agents stay, off the mesh.
    void Clear();
    bool HasMesh() const;

    // The closest point of the mesh within searchExtents (half extents of a box around position).
    std::optional<glm::vec3> NearestPoint(const glm::vec3& position,
                                          const glm::vec3& searchExtents) const;
    // The straight path (its corners, both ends included) between the mesh points nearest to
    // from and to. Returns false, with corners empty, when either end is off the mesh or to cannot
    // be reached from from.
    bool FindPath(const glm::vec3& from, const glm::vec3& to,
                  std::vector<glm::vec3>& corners) const;

    // Adds an active agent, placed at the mesh point nearest to position (or left at position,
    // off the mesh, when there is none or no mesh yet). Returns the empty id when the world is
    // full.
    AgentId AddAgent(const glm::vec3& position, const AgentParams& params);
    void RemoveAgent(AgentId id);
    bool IsValid(AgentId id) const;
    int AgentCount() const { return agentCount_; }

    void SetParams(AgentId id, const AgentParams& params);
    AgentParams GetParams(AgentId id) const;

    // Sends the agent towards the mesh point nearest to target; the path is found during the next
    // Update. A target close to where the agent's path was last planned to (within eight agent
    // radii) and reached over open mesh from the current target moves the end of the path the
    // agent follows instead, at once, keeping its path (what a chase asking every frame needs).
    // Returns false, changing nothing, when the agent is inactive or off the mesh, or the
    // target is off the mesh. A target already within the stopping distance (and in plain sight)
    // stops the agent at once.
    bool SetDestination(AgentId id, const glm::vec3& target);
    // Forgets the destination; the agent brakes at its acceleration and halts.
    void Stop(AgentId id);
    // Teleports the agent (for when other code moved it) and re-plans towards its destination, if
    // any. Returns whether it is now on the mesh; an inactive agent is placed when re-activated.
    bool Warp(AgentId id, const glm::vec3& position);
    // An inactive agent keeps its position and destination but does not move, is not avoided by
    // others and is not on the mesh; re-activating it resumes from rest.
    void SetAgentActive(AgentId id, bool active);
    bool IsAgentActive(AgentId id) const;

    glm::vec3 GetPosition(AgentId id) const;
    glm::vec3 GetVelocity(AgentId id) const;
    // Distance along the path to where the agent will stop walking: the destination, or the
    // closest reachable point to it. 0 without a destination; infinity while the path is still
    // being computed (from a SetDestination that needs a new path until the next Update, and
    // briefly on re-planning).
    float RemainingDistance(AgentId id) const;
    // The agent is on the mesh and heading for a destination: cleared on arrival (within the
    // stopping distance of the destination, or of the closest reachable point to it), by Stop, or
    // when no path can be found. Agents sent to one spot crowd around it; those that cannot get
    // within their stopping distance keep trying, so give shared goals room or a stopping distance.
    bool HasPath(AgentId id) const;
    bool IsOnMesh(AgentId id) const;

    // Moves every active agent on by dt seconds (the game's scaled delta). dt <= 0 moves nothing.
    // Long frames are split into steps of at most 1/30 s, and at most 8 of them. Allocation-free.
    void Update(float dt);

private:
    struct AgentSlot {
        std::uint16_t generation = 1;
        bool used = false;
        bool active = false;
        bool hasDestination = false;
        bool finalApproach = false;  // see ToCrowdParams
        int crowdIndex = -1;  // -1: not in the crowd (inactive, off the mesh, or no mesh)
        AgentParams params;
        glm::vec3 position{0.0f};  // kept up to date only while out of the crowd
        glm::vec3 destination{0.0f};
        glm::vec3 plannedTo{0.0f};  // where the last path request went
    };

    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
        void operator()(dtCrowd* crowd) const;
    };

    // Takes over dtAlloc'd tile data (freed on failure too) as the new mesh.
    bool Adopt(unsigned char* data, int dataSize, const NavBuildSettings& settings);
    AgentSlot* Find(AgentId id);
    const AgentSlot* Find(AgentId id) const;
    // Puts an active agent into the crowd at its stored position, if the mesh is there.
    void Attach(AgentSlot& slot);
    // Takes the agent out of the crowd, keeping its position.
    void Detach(AgentSlot& slot);
    // Brings agents within their stopping distance to rest and drops failed paths.
    void SettleAgents();
    void Arrive(AgentSlot& slot);
    // How many steps of at most 1/30 s (at most 8) Update splits dt into, and their length.
    static int SubSteps(float dt, float& step);
    // Hands changed parameters to the agent's crowd entry.
    void ApplyParams(AgentSlot& slot);
    void SetFinalApproach(AgentSlot& slot, bool on);
    float PathLengthLeft(int crowdIndex) const;

    Options options_;
    std::vector<AgentSlot> slots_;
    std::vector<std::uint16_t> freeSlots_;
    int agentCount_ = 0;
    // Declared in dependency order: the crowd and query refer to the mesh and go first.
    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh_;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> navQuery_;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd_;
};

}  // namespace engine
