#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Add(Animation& animation) { animations_.emplace_back(&animation); }

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::AfterUpdate(float dt) {
    std::erase_if(animations_, [](const Ref<Animation>& a) { return a.IsNone(); });
    std::erase_if(animators_, [](const Ref<Animator>& a) { return a.IsNone(); });
    // Walk copies: an animation event may create or destroy animated objects.
    const std::vector<Ref<Animation>> animations = animations_;
    for (const Ref<Animation>& ref : animations)
        if (Animation* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators)
        if (Animator* a = ref.Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
