/*
 * Moves its object between two poses and keeps the active children's clips in step. Start records
 * the standing pose, which has to happen before Update first moves the object. Update moves it
 * only when the seated state flips, but checks the clips on each run, so a child activated later
 * is posed too.
 */
#include "game/menus/MenuThrone.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<MenuThrone>("MenuThrone")
        .Field("seat", &MenuThrone::seat)
        .Field("shop", &MenuThrone::shop);
    return true;
}();

const std::string kSitting = "Sitting";
const std::string kStanding = "Standing";
}  // namespace

void MenuThrone::Start() {
    const engine::Transform& t = GetTransform();
    standPosition_ = t.Position();
    standRotation_ = t.Rotation();
}

void MenuThrone::Update() {
    const engine::GameObject* screen = shop.Get();
    // Without a seat he stands; with a seat but no shop he sits.
    const bool seated = seat && !(screen && screen->ActiveInHierarchy());
    engine::Transform& t = GetTransform();
    // placed_ forces the first placement, when seated_ holds no real state yet.
    if (!placed_ || seated != seated_) {
        if (seated) {
            const engine::Transform& pose = seat->GetTransform();
            t.SetPositionAndRotation(pose.Position(), pose.Rotation());
        } else {
            t.SetPositionAndRotation(standPosition_, standRotation_);
        }
        seated_ = seated;
        placed_ = true;
    }
    const std::string& clip = seated ? kSitting : kStanding;
    for (int i = 0; i < t.ChildCount(); i++) {
        engine::GameObject& king = t.GetChild(i).GetGameObject();
        if (!king.ActiveSelf()) continue;
        engine::Animation* animation = king.GetComponent<engine::Animation>();
        // Fading only when the clip is not yet playing keeps it from restarting on every update.
        if (animation && !animation->IsPlaying(clip) && animation->FindClip(clip)) animation->CrossFade(clip);
    }
}
