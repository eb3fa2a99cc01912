#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class NavMeshAgent;
}
class King;
class PlayerPosition;

// The bell level. Once the bell is rung (PlayerPosition::BellRinging 1) the king walks to the
// bell and his bar drains while he stands within 3 m of it; empty, he walks back to the level
// controller's Throne2 and sits (BellRinging 2). Spikes placed on the throne (Spikes::spikeint)
// spring when he sits: he jumps up, is knocked out, and the two soldiers run to him.
//
// Runs after King in every frame, so in the bell level this component decides the king's
// destination and clip.
class RIngTheBell : public engine::Component {
public:
    // Moved out of the way (x = -40) at start.
    engine::Ref<engine::GameObject> descriptionCube;
    engine::Ref<King> kng;
    // Hint shown until the bell rings.
    engine::Ref<engine::GameObject> findTheBell;
    engine::Ref<engine::GameObject> Bell;
    // 1 once the seated king has been sprung by the spikes; he then no longer refills.
    int a = 0;
    // Each soldier's object has an Animation with a "KnightRunning" clip.
    engine::Ref<engine::NavMeshAgent> Soldier1;
    engine::Ref<engine::NavMeshAgent> Soldier2;
    engine::Ref<PlayerPosition> plrPos;

protected:
    void Start() override;
    void Update() override;

private:
    // Returns true when the king's bar ran out at the bell this frame.
    bool WalkToBell(float toBell);
    void ReturnToThrone(float toThrone);
    engine::Routine KingJump();
};
