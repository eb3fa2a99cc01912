#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

// A knight that kills the player who walks into its trigger: the player is lifted toward y = 3,
// the in-play screen goes, and the failure screen comes 2 s of game time later. The next menu
// start opens at level selection ("LevelComplete" 1) although the level was lost.
class KnightAttackEnemy : public engine::Component {
public:
    engine::Ref<engine::AudioSource> playerDying;
    // 1 once the knight has caught the player; stays 1 for the rest of the scene.
    int dyingPlayer = 0;
    engine::Ref<engine::GameObject> mainPlayer;
    // The knight figure, with an Animation.
    engine::Ref<engine::GameObject> knight;

    void PlayerDyingSound();
    // Shows the level controller's failure screen (5).
    void lvlComplete();

protected:
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
