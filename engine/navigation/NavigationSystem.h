#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine {

class NavMeshAgent;

// Builds the navigation mesh from the NavigationArea objects of the loaded scenes and moves the
// agents after every frame's Update. Main thread only.
class NavigationSystem : public EngineSystem {
public:
    NavigationWorld& World() { return world_; }

    void SceneLoaded(int buildIndex) override;
    void AfterUpdate(float dt) override;

    void MarkDirty() { dirty_ = true; }
    // Builds the mesh now if the level geometry changed.
    void EnsureBuilt();
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);

private:
    NavigationWorld world_;
    std::vector<Ref<NavMeshAgent>> agents_;
    bool dirty_ = true;
};

}  // namespace engine
