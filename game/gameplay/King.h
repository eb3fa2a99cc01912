#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DesignerEvent.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

namespace engine {
class Animation;
class AudioSource;
class Image;
class NavMeshAgent;
}  // namespace engine
class PlayerPosition;

// A playable king character (an element of the level controller's angryKing; only the selected
// one is active). He chases the player on his navigation agent while his energy bar drains, walks
// back to his throne to rest when it is empty, catches the player who comes within 3 m, and
// reacts to the traps that touch his trigger.
//
// The king object carries a NavMeshAgent, a Rigidbody, a BoxCollider, an AudioSource and an
// Animation, and may carry a MeshCollider. Child 1 has a Camera; child 2 is the head the caught
// player is turned toward; child 0 of child 0 of child 0 holds the energy bar Image.
//
// kingStamina: 0 chasing (the bar drains), 1 tired (to the throne; the bar refills while seated),
// 3 screaming, 4 frightened in the red room, 10 out of play. States 3, 4 and 10 do nothing each
// frame but the caught-player handling.
class King : public engine::Component {
public:
    // The king has been beaten.
    engine::UnityEvent LEVELCOMPLETE;
    std::vector<engine::Ref<engine::GameObject>> fanoos;
    // 1 once the king has caught the player; stays 1 for the rest of the scene.
    int looktowarsKing = 0;
    // Designer value compared with 3 while the king is tired: at most 3 and he sits.
    float distance = 0;
    engine::Ref<PlayerPosition> plrpos;
    engine::Ref<engine::GameObject> mainPlayer;
    // Its second child is the seat pose.
    engine::Ref<engine::GameObject> mainThrone;
    engine::Ref<engine::GameObject> snakes;
    int kingStamina = 0;
    engine::Ref<engine::AudioSource> kingScream;
    engine::Ref<engine::AudioSource> kingLauging;
    engine::Ref<engine::GameObject> descriptionText1;
    engine::Ref<engine::GameObject> descriptionText2;
    engine::Ref<engine::GameObject> descriptionText3;
    engine::Ref<engine::GameObject> descriptionText4;

    // Starts a caught-player routine: 3 s of game time later, the failure screen (5) unless the
    // level-failed screen (3) is active.
    void lvlComplete();
    // Screams for 2 s of game time, then walks tired to the throne with an empty bar.
    engine::Routine DelayWalk();
    // Knocked out: LEVELCOMPLETE 3.3 s of game time later.
    engine::Routine KnockDown();
    // What buttons, animation events and designer events call as "DelayWalk" and "KnockDown": a
    // routine handed to them would be dropped unstarted, so these start it on the king.
    void StartDelayWalk();
    void StartKnockDown();

    // The king's parts the bell level drives too. Each throws MissingReferenceError when absent.
    engine::Image& EnergyBar() const;
    engine::NavMeshAgent& Agent() const;
    engine::Animation& Anim() const;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    static constexpr float kStride = 0.4f;  // metres between two of his steps (a slow waddle)
    engine::Vector3 lastStep_{0, 0, 0};
    void StepSounds();
    engine::Routine levelComplete();
    void HoldCaughtPlayer();
    void RestOrWalkToThrone();
    void ChasePlayer();
    void OnFireTrap(engine::GameObject& trap);
    void OnSkull(engine::GameObject& carrier);
    void OnFanoos(engine::GameObject& fanoosObject);
    void OnRedRoomCube(engine::GameObject& cube);

    // The king's Animation, found once: Update cross-fades every frame.
    mutable engine::Ref<engine::Animation> anim_;
    // Found once and kept while they stay (the energy bar while it is still at its place).
    mutable engine::Ref<engine::NavMeshAgent> agent_;
    mutable engine::Ref<engine::Image> bar_;
};
