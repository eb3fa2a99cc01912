#include "game/gameplay/RIngTheBell.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/data/Register.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Image.h"
#include "game/gameplay/Required.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/Spikes.h"

using engine::Vector3;

namespace {
const bool registered = [] {
    engine::RegisterComponent<RIngTheBell>("RIngTheBell")
        .Field("descriptionCube", &RIngTheBell::descriptionCube)
        .Field("kng", &RIngTheBell::kng)
        .Field("findTheBell", &RIngTheBell::findTheBell)
        .Field("Bell", &RIngTheBell::Bell)
        .Field("a", &RIngTheBell::a)
        .Field("Soldier1", &RIngTheBell::Soldier1)
        .Field("Soldier2", &RIngTheBell::Soldier2)
        .Field("plrPos", &RIngTheBell::plrPos)
        // After King, so that this component has the last word on the king in a frame.
        .ExecutionOrder(100);
    return true;
}();

// Energy bar steps per frame.
constexpr float kBellDrain = 0.0008f;
constexpr float kSeatedRefill = 0.005f;
// Within this the king hears the bell; within this of the throne he sits.
constexpr float kReach = 3;
}  // namespace

void RIngTheBell::Start() {
    engine::Transform& cube = descriptionCube->GetTransform();
    Vector3 p = cube.Position();
    cube.SetPosition({-40, p.y, p.z});
    plrPos = engine::GameObject::FindObjectOfType<PlayerPosition>();
    kng = engine::GameObject::FindObjectOfType<King>();
    kng->descriptionText2->SetActive(false);
    findTheBell->SetActive(true);
    a = 0;
}

void RIngTheBell::Update() {
    // Positions as they were when this step began; every distance test of the frame uses them.
    const Vector3 bell = Bell->GetTransform().Position();
    const Vector3 king = kng->GetTransform().Position();
    const Vector3 throne = plrPos->Throne2->GetTransform().Position();
    if (PlayerPosition::BellRinging == 1) {
        if (!WalkToBell(glm::distance(bell, king))) return;
        PlayerPosition::BellRinging = 2;
        // He has given up at the bell: the hint that he goes to it is over.
        kng->descriptionText3->SetActive(false);
    }
    if (PlayerPosition::BellRinging == 2) ReturnToThrone(glm::distance(throne, king));
}

bool RIngTheBell::WalkToBell(float toBell) {
    findTheBell->SetActive(false);
    kng->descriptionText3->SetActive(true);
    engine::NavMeshAgent& agent = kng->Agent();
    agent.SetEnabled(true);
    kng->Anim().CrossFade("Mutant Walking");
    agent.SetDestination(Bell->GetTransform().Position());
    engine::Image& bar = kng->EnergyBar();
    if (toBell < kReach) bar.SetFillAmount(bar.FillAmount() - kBellDrain);
    return bar.FillAmount() == 0;
}

void RIngTheBell::ReturnToThrone(float toThrone) {
    King& king = *kng;
    engine::GameObject& throne = *plrPos->Throne2;
    if (toThrone > kReach) {
        king.Anim().CrossFade("Mutant Walking");
        king.Agent().SetDestination(throne.GetTransform().Position());
        return;
    }
    king.Agent().SetEnabled(false);
    engine::Transform& seat = throne.GetTransform().GetChild(1);
    king.GetTransform().SetPosition(seat.Position());
    king.GetTransform().SetRotation(seat.Rotation());
    if (Spikes::spikeint == 1) {
        king.Anim().playAutomatically = false;
        StartCoroutine(KingJump());
        Spikes::spikeint = 0;
        a = 1;
    } else if (a == 0) {
        engine::Image& bar = king.EnergyBar();
        bar.SetFillAmount(bar.FillAmount() + kSeatedRefill);
        king.Anim().CrossFade("Sitting");
    }
}

engine::Routine RIngTheBell::KingJump() {
    co_await engine::WaitForSeconds(1.5f);
    kng->Anim().CrossFade("Joyful Jump");
    co_await engine::WaitForSeconds(4);
    kng->Anim().CrossFade("KnockOut");
    for (const engine::Ref<engine::NavMeshAgent>* soldier : {&Soldier1, &Soldier2}) {
        engine::NavMeshAgent& agent = soldier->Checked();
        agent.SetDestination(kng->GetTransform().Position());
        RequireComponent<engine::Animation>(agent.GetGameObject()).CrossFade("KnightRunning");
    }
    // The king is down and his soldiers come running: the level is won (its screen comes 2 s
    // later, while they run).
    plrPos->LEVEL();
}
