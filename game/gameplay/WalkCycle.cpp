/*
 * Switches a walker between two clips by its agent's ground speed. Update acts only while one of
 * the two clips plays, so another clip is left alone.
 */
#include "game/gameplay/WalkCycle.h"

#include <glm/glm.hpp>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/gameplay/Required.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<WalkCycle>("WalkCycle")
        .Field("walk", &WalkCycle::walk)
        .Field("stand", &WalkCycle::stand)
        .Field("stillSeconds", &WalkCycle::stillSeconds);
    return true;
}();

// Metres a second below which an agent counts as still, and above which it walks again.
constexpr float kStill = 0.1f;
// The gap between the limits prevents flicker: at 0.2 m/s whichever clip is playing goes on.
constexpr float kMoving = 0.3f;
}  // namespace

void WalkCycle::Update() {
    engine::Animation& animation = RequireComponent(GetGameObject(), animation_);
    const engine::NavMeshAgent& agent = RequireComponent(GetGameObject(), agent_);
    // A disabled agent counts as still, whatever velocity it last had.
    const glm::vec3 v = agent.Enabled() ? agent.Velocity() : glm::vec3(0);
    const float speed = glm::length(glm::vec2(v.x, v.z));
    if (animation.IsPlaying(walk)) {
        // One frame at kStill or faster clears the count, so short pauses do not add up.
        still_ = speed < kStill ? still_ + engine::Time::DeltaTime() : 0;
        if (still_ >= stillSeconds) animation.CrossFade(stand);
    } else if (animation.IsPlaying(stand) && speed > kMoving) {
        still_ = 0;
        animation.CrossFade(walk);
    }
}
