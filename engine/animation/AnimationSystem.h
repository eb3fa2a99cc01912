#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class Animation;
class Animator;

// Steps every playing Animation and every Animator once per frame, after every component's
// Update, by the frame's scaled delta. An Animation is listed when a clip starts and leaves the
// list once stopped; Animators add themselves when created; destroyed ones drop out.
// One per Engine (Engine::GetSystem<AnimationSystem>()). Main thread only.
class AnimationSystem : public EngineSystem {
public:
    // Lists an Animation whose clip started (once, however often clips start).
    void Started(Animation& animation);
    void Add(Animator& animator);
    void AfterUpdate(float dt) override;

private:
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
