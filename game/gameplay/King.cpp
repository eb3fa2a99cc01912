#include "game/gameplay/King.h"

#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/Required.h"
#include "game/gameplay/DesignerList.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/GameSounds.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// The operations DelayWalk and KnockDown point to the Start... wrappers, because the coroutines
// themselves have to be handed to StartCoroutine.
const bool registered = [] {
    engine::RegisterComponent<King>("King")
        .Field("LEVELCOMPLETE", &King::LEVELCOMPLETE)
        .Field("fanoos", &King::fanoos)
        .Field("looktowarsKing", &King::looktowarsKing)
        .Field("distance", &King::distance)
        .Field("plrpos", &King::plrpos)
        .Field("mainPlayer", &King::mainPlayer)
        .Field("mainThrone", &King::mainThrone)
        .Field("snakes", &King::snakes)
        .Field("kingStamina", &King::kingStamina)
        .Field("kingScream", &King::kingScream)
        .Field("kingLauging", &King::kingLauging)
        .Field("descriptionText1", &King::descriptionText1)
        .Field("descriptionText2", &King::descriptionText2)
        .Field("descriptionText3", &King::descriptionText3)
        .Field("descriptionText4", &King::descriptionText4)
        .Operation("lvlComplete", &King::lvlComplete)
        .Operation("DelayWalk", &King::StartDelayWalk)
        .Operation("KnockDown", &King::StartKnockDown);
    return true;
}();

// Energy bar steps per frame.
constexpr float kChaseDrain = 0.00008f;
constexpr float kSeatedRefill = 0.005f;
// Closer than this the king catches the player; at most this (the designer's distance) he sits.
constexpr float kReach = 3;
// The walk is cross-faded to every frame of a chase.
const std::string kWalking = "Mutant Walking";

}  // namespace

engine::Image& King::EnergyBar() const {
    GameObject& holder = GetTransform().GetChild(0).GetChild(0).GetChild(0).GetGameObject();
    return RequireComponent(holder, bar_);
}

engine::NavMeshAgent& King::Agent() const { return RequireComponent(GetGameObject(), agent_); }

engine::Animation& King::Anim() const { return RequireComponent(GetGameObject(), anim_); }

void King::Start() {
    RigidbodyFirstPersonController::PlayerContOff = 1;
    plrpos = GameObject::FindObjectOfType<PlayerPosition>();
    RequireComponent<engine::Camera>(GetTransform().GetChild(1).GetGameObject()).SetEnabled(true);
    if (engine::SceneManager::GetActiveScene().name == "Level 5") {
        kingStamina = 10;
    } else {
        kingStamina = 0;
        Anim().CrossFade(kWalking);
    }
}

void King::Update() {
    if (looktowarsKing == 1) HoldCaughtPlayer();
    const float toPlayer = glm::distance(mainPlayer->GetTransform().Position(), GetTransform().Position());
    // A level already won or lost another way is not lost to him as well.
    if (toPlayer < kReach && kingStamina == 0 && (!plrpos || plrpos->BeginLoss("caught by the king"))) {
        RigidbodyFirstPersonController::PlayerContOff = 0;
        looktowarsKing = 1;
    }
    if (kingStamina == 1) RestOrWalkToThrone();
    else if (kingStamina == 0) ChasePlayer();
    StepSounds();
}

// A step heard from where he walks, every kStride metres along the ground while his agent walks.
void King::StepSounds() {
    if (!engine::Engine::Current().GetSystem<engine::AudioSystem>().Backend()) return;
    const Vector3 at = GetTransform().Position();
    const Vector3 moved{at.x - lastStep_.x, 0, at.z - lastStep_.z};
    const auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent || !agent->Enabled() || glm::length(moved) > kStride * 4) {
        lastStep_ = at;  // standing, or carried off (seated, knocked over): no step
        return;
    }
    if (glm::length(moved) < kStride) return;
    lastStep_ = at;
    GameSounds::At(GameSounds::kFootstep, GetGameObject(), 0.7f);
}

// Runs every frame once the player is caught, so each frame also starts a new caught-player
// routine; they all end the same way.
void King::HoldCaughtPlayer() {
    // Written again every frame, so a state set meanwhile, such as the 1 at the end of DelayWalk,
    // does not set him walking.
    kingStamina = 10;
    Agent().SetEnabled(false);
    RequireComponent<engine::Rigidbody>(GetGameObject()).SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    RequireComponent<engine::BoxCollider>(GetGameObject()).SetEnabled(false);

    engine::Transform& player = mainPlayer->GetTransform();
    GetTransform().SetRotation(engine::math::LookRotation(player.Position() - GetTransform().Position()));
    kingLauging->SetEnabled(true);
    Anim().CrossFade("Laughing");
    LevelScreen(*plrpos, 1).SetActive(false);

    const Vector3 head = GetTransform().GetChild(2).Position();
    const engine::Quaternion towardHead = engine::math::LookRotation(head - player.Position());
    // The king snaps round, but the player eases: a frame of 0.02 s turns the view 2% of the
    // remaining way.
    player.SetRotation(engine::math::Slerp(player.Rotation(), towardHead, engine::Time::DeltaTime()));
    lvlComplete();
}

void King::RestOrWalkToThrone() {
    engine::NavMeshAgent& agent = Agent();
    agent.SetEnabled(true);
    if (agent.Enabled()) agent.SetDestination(mainThrone->GetTransform().Position());
    engine::Image& bar = EnergyBar();
    if (distance <= kReach) {
        // Off first: an enabled agent would hold him on the navigation mesh below the seat.
        agent.SetEnabled(false);
        RequireComponent<engine::BoxCollider>(GetGameObject()).SetEnabled(false);
        engine::Transform& seat = mainThrone->GetTransform().GetChild(1);
        GetTransform().SetPosition(seat.Position());
        GetTransform().SetRotation(seat.Rotation());
        Anim().CrossFade("Sitting");
        bar.SetFillAmount(bar.FillAmount() + kSeatedRefill);
    }
    // SetFillAmount clamps, so 0.998 + 0.005 is stored as exactly 1 and the equality test is met.
    // Leaving the seat undoes what sitting switched off: the agent and the box collider.
    if (bar.FillAmount() == 1) {
        kingStamina = 0;
        agent.SetEnabled(true);
        RequireComponent<engine::BoxCollider>(GetGameObject()).SetEnabled(true);
    }
}

void King::ChasePlayer() {
    engine::Image& bar = EnergyBar();
    bar.SetFillAmount(bar.FillAmount() - kChaseDrain);
    Anim().CrossFade(kWalking);
    engine::NavMeshAgent& agent = Agent();
    if (agent.Enabled()) agent.SetDestination(mainPlayer->GetTransform().Position());
    if (bar.FillAmount() == 0) kingStamina = 1;
}

// Four independent tests, in this order: an object named "FireTrap" whose first child is named
// "Skull" gets both reactions.
void King::OnTriggerEnter(engine::Collider& other) {
    GameObject& o = other.GetGameObject();
    if (o.Name() == "FireTrap") OnFireTrap(o);
    if (o.GetTransform().ChildCount() > 0 && o.GetTransform().GetChild(0).GetGameObject().Name() == "Skull")
        OnSkull(o);
    // The lamp reacts once: its box collider, switched off by the reaction, tells a second
    // contact of the same lamp (its solid body passing on through) apart.
    if (o.Name() == "Fanoos")
        if (auto* box = o.GetComponent<engine::BoxCollider>(); !box || box->Enabled()) OnFanoos(o);
    if (o.Name() == "RedRoomCube") OnRedRoomCube(o);
}

void King::OnFireTrap(GameObject& trap) {
    GameObject* parent = trap.Parent();
    if (!parent) throw engine::MissingReferenceError("'FireTrap' has no parent object");
    RequireComponent<engine::BoxCollider>(*parent).SetEnabled(false);
    RequireComponent<engine::AudioSource>(GetGameObject()).Play();
    GameSounds::At(GameSounds::kFireTrap, trap);
    trap.SetActive(false);
    Agent().SetEnabled(false);
    // Out of play where he fell: a chasing king's own frame would turn the fall back into his
    // walk at once, and catch a player who came near the fallen king.
    kingStamina = 10;
    engine::Animation& anim = Anim();
    anim.Stop();
    anim.CrossFade("Falling Flat Impact");
    if (auto* mesh = GetComponent<engine::MeshCollider>()) mesh->SetTrigger(false);
}

void King::OnSkull(GameObject& carrier) {
    GameSounds::At(GameSounds::kThud, carrier);
    Agent().SetEnabled(false);
    EnergyBar().SetFillAmount(0);
    descriptionText1->SetActive(false);
    kingStamina = 3;
    kingScream->SetEnabled(true);
    Anim().Play("Joyful Jump");
    LEVELCOMPLETE.Invoke();
    carrier.SetActive(false);
}

void King::OnFanoos(GameObject& fanoosObject) {
    GameSounds::At(GameSounds::kLampCrash, fanoosObject);
    Agent().SetEnabled(false);
    descriptionText2->SetActive(false);
    EnergyBar().SetFillAmount(0);
    Anim().Stop();
    if (!fanoos.empty() && fanoos[0]) {
        for (int i = 0; i < 3; i++)
            RequireComponent<engine::BoxCollider>(ListElement(fanoos, i, "fanoos").Checked()).SetTrigger(true);
    }
    RequireComponent<engine::Rigidbody>(fanoosObject).SetUseGravity(true);
    RequireComponent<engine::BoxCollider>(fanoosObject).SetEnabled(false);
    StartCoroutine(KnockDown());
}

void King::OnRedRoomCube(GameObject& cube) {
    EnergyBar().SetFillAmount(0);
    RequireComponent<engine::Rigidbody>(GetGameObject()).SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    cube.SetActive(false);
    // As with 3, this state keeps the emptied bar from starting the walk to the throne.
    kingStamina = 4;
    // The level controller opens the sliding doors while pickNDrop is 3.
    plrpos->pickNDrop = 3;
    Agent().SetEnabled(false);
    snakes->SetActive(true);
    Anim().CrossFade("Terrified");
    kingScream->SetEnabled(true);
    descriptionText3->SetActive(false);
    descriptionText4->SetActive(true);
}

void King::lvlComplete() { StartCoroutine(levelComplete()); }

engine::Routine King::levelComplete() {
    co_await engine::WaitForSeconds(3);
    if (!LevelScreen(*plrpos, 3).ActiveSelf()) plrpos->ShowFailureScreen(5, "caught by the king", "Caught by the king!");
}

engine::Routine King::DelayWalk() {
    Agent().SetEnabled(false);
    kingStamina = 3;
    kingScream->SetEnabled(true);
    co_await engine::WaitForSeconds(2);
    EnergyBar().SetFillAmount(0);
    kingStamina = 1;
    Anim().CrossFade(kWalking);
    kingScream->SetEnabled(false);
}

// Raises LEVELCOMPLETE about 3.3 seconds after the start: 0.3 before the fall and 3 after it.
// State 10 keeps Update from replacing the animation meanwhile.
engine::Routine King::KnockDown() {
    kingStamina = 10;
    kingScream->SetEnabled(true);
    Agent().SetEnabled(false);
    co_await engine::WaitForSeconds(0.3f);
    EnergyBar().SetFillAmount(0);
    Anim().CrossFade("KnockOut");
    co_await engine::WaitForSeconds(3);
    LEVELCOMPLETE.Invoke();
}

void King::StartDelayWalk() { StartCoroutine(DelayWalk()); }
void King::StartKnockDown() { StartCoroutine(KnockDown()); }
