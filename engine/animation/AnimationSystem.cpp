#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

void AnimationSystem::Started(Animation& animation) {
    if (animation.listed_) return;
    animation.listed_ = true;
    animations_.emplace_back(&animation);
}

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }

void AnimationSystem::AfterUpdate(float dt) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return a.IsNone(); });
    // By index over the counts taken first: an animation event may create animated objects or
    // start clips (they are appended, and advance from the next frame) or destroy some (their
    // references read none).
    const std::size_t animationCount = animations_.size();
    for (std::size_t i = 0; i < animationCount; i++)
        if (Animation* a = animations_[i].Get(); a && a->playing_ && a->IsActiveAndEnabled()) {
            a->Advance(dt);
            // An event may have destroyed it.
            if (animations_[i].Get()) a->PoseParts();
        }
    std::erase_if(animations_, [](const Ref<Animation>& ref) {
        Animation* a = ref.Get();
        if (!a) return true;
        if (a->playing_) return false;
        a->listed_ = false;
        return true;
    });
    const std::size_t animatorCount = animators_.size();
    for (std::size_t i = 0; i < animatorCount; i++)
        if (Animator* a = animators_[i].Get(); a && a->IsActiveAndEnabled()) a->Advance(dt);
}

}  // namespace engine
