#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

class NavMeshAgent;

// Makes the navigation mesh from the NavigationArea objects of the loaded scenes and moves the
// agents after every frame's Update. Main thread only.
//
// A scene loaded from a file reads the mesh baked beside it (see NavMeshBake) when the scene
// loads, and uses it whenever the level geometry hashes as the bake does; otherwise the mesh is
// built, and the first build after the scene load writes one warning saying the bake is missing
// or out of date.
class NavigationSystem : public EngineSystem {
public:
    NavigationWorld& World() { return world_; }

    void SceneLoaded(int buildIndex) override;
    void AfterUpdate(float dt) override;

    void MarkDirty() { dirty_ = true; }
    // Makes the mesh now if the level geometry changed.
    void EnsureBuilt();
    // The level geometry of the active objects, as the mesh is made from it.
    static NavBuildInput CollectInput();
    // The current mesh came from the scene's bake file (not built).
    bool MeshFromBake() const { return meshFromBake_; }
    // The input of the first mesh made since the last scene load, if any (what a bake must hold).
    const std::optional<NavBuildInput>& FirstInputOfScene() const { return firstInput_; }
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    NavigationWorld world_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<NavMeshAgent*> activeAgents_;  // this frame's active and enabled ones, reused
    bool dirty_ = true;
    // The scene's bake file, what was read from it (none: missing or damaged, and why).
    std::filesystem::path bakeFile_;
    std::optional<NavMeshBake> bake_;
    std::string bakeProblem_;
    std::optional<NavBuildInput> firstInput_;
    bool meshFromBake_ = false;
};

}  // namespace engine
