#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class NavMeshAgent;
}  // namespace engine

// Keeps a walker's walk clip to the time its navigation agent moves: once the walk has been
// started (by whoever sends the walker off), the walker stands (`stand` clip) when its agent has
// been still for a moment, and walks again when it moves off. Before the walk is first played it
// does nothing, so a walker waiting for its call stands as it was placed.
class WalkCycle : public engine::Component {
public:
    std::string walk;          // the walk clip
    std::string stand;         // the clip faded to when the walker stops
    float stillSeconds = 0.25f;  // how long the agent must be still before the walker stands

protected:
    void Update() override;

private:
    engine::Ref<engine::Animation> animation_;
    engine::Ref<engine::NavMeshAgent> agent_;
    float still_ = 0;
};
