#include "game/gameplay/KnightAttackEnemy.h"

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/gameplay/Required.h"
#include "game/gameplay/DesignerList.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/GameSounds.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<KnightAttackEnemy>("KnightAttackEnemy")
        .Field("playerDying", &KnightAttackEnemy::playerDying)
        .Field("dyingPlayer", &KnightAttackEnemy::dyingPlayer)
        .Field("mainPlayer", &KnightAttackEnemy::mainPlayer)
        .Field("knight", &KnightAttackEnemy::knight)
        .Operation("PlayerDyingSound", &KnightAttackEnemy::PlayerDyingSound)
        .Operation("lvlComplete", &KnightAttackEnemy::lvlComplete);
    return true;
}();

// Height the caught player is lifted toward, metres.
constexpr float kLiftHeight = 3;
}  // namespace

void KnightAttackEnemy::PlayerDyingSound() { playerDying->SetEnabled(true); }

void KnightAttackEnemy::lvlComplete() {
    SceneLevelController().ShowFailureScreen(5, "caught by the knight", "Caught by the knight!");
}

void KnightAttackEnemy::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Name() != "trollerdyFPSController") return;
    // A level already won or lost another way is not lost to the knight as well.
    if (!SceneLevelController().BeginLoss("caught by the knight")) return;
    dyingPlayer = 1;
    GameSounds::At(GameSounds::kKnightAttack, *knight);
    RequireComponent<engine::Animation>(*knight).Play();
    RequireComponent<engine::Animation>(GetGameObject()).Play();
    engine::PlayerPrefs::SetInt("LevelComplete", 1);
    PlayerPosition& level = SceneLevelController();
    LevelScreen(level, 1).SetActive(false);
    level.playerDeathScream->SetEnabled(true);
    Invoke("lvlComplete", 2);
}

void KnightAttackEnemy::Update() {
    if (dyingPlayer != 1) return;
    engine::GameObject& player = *mainPlayer;
    engine::Rigidbody& body = RequireComponent<engine::Rigidbody>(player);
    body.SetUseGravity(false);
    // Held in the knight's grip: without this the walk's last push carried him on through the
    // walls, his collider being off.
    body.SetKinematic(true);
    RequireComponent<engine::CapsuleCollider>(player).SetEnabled(false);
    engine::Transform& t = player.GetTransform();
    // The lift covers a share of the remaining height per frame: from y = 1 with a 0.02 s frame, y
    // becomes 1 + (3 - 1) * 0.02 = 1.04, so the rise slows near the top.
    const engine::Vector3 p = t.Position();
    // Lerp clamps the frame's duration to 0..1; x and z stay as they are.
    t.SetPosition({p.x, engine::math::Lerp(p.y, kLiftHeight, engine::Time::DeltaTime()), p.z});
}
