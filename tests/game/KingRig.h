#pragma once

// A complete king for level tests, as a level scene holds him: energy bar, camera, head, a
// kinematic trigger body on a nav agent, his animation clips, voices, snakes and description
// texts (the fourth hidden), chasing `player` and resting on `throne`.
#include <string>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/King.h"

namespace testsupport {

struct KingRig {
    engine::GameObject* object = nullptr;
    King* king = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animation* animation = nullptr;
    engine::Image* bar = nullptr;
};

inline KingRig BuildKing(const std::string& name, engine::Vector3 at, engine::GameObject* player,
                         engine::GameObject* throne) {
    using namespace engine;
    KingRig rig;
    rig.object = GameObject::Create(name);
    GameObject* k = rig.object;
    k->GetTransform().SetPosition(at);
    GameObject* barCanvas = GameObject::Create("BarCanvas", k);
    rig.bar = GameObject::Create("Bar", GameObject::Create("BarBack", barCanvas))->AddComponent<Image>();
    GameObject::Create("KingCam", k)->AddComponent<Camera>()->SetEnabled(false);
    GameObject::Create("Head", k)->GetTransform().SetLocalPosition({0, 1.8f, 0});

    rig.agent = k->AddComponent<NavMeshAgent>();
    k->AddComponent<Rigidbody>()->isKinematic = true;
    auto* box = k->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 2, 1};
    box->center = {0, 1, 0};
    k->AddComponent<AudioSource>()->playOnAwake = false;
    rig.animation = k->AddComponent<Animation>();
    rig.animation->playAutomatically = false;
    for (const char* clip : {"Mutant Walking", "Sitting", "Laughing", "Falling Flat Impact", "Joyful Jump",
                             "Terrified", "KnockOut"})
        rig.animation->clips.push_back({clip, 1, true, {}});

    King* king = rig.king = k->AddComponent<King>();
    king->mainPlayer = player;
    king->mainThrone = throne;
    king->distance = 5;  // walks to the throne when tired; tests that sit set it
    for (auto* voice : {&king->kingScream, &king->kingLauging}) {
        auto* source = GameObject::Create("Voice", k)->AddComponent<AudioSource>();
        source->SetEnabled(false);
        *voice = source;
    }
    king->snakes = GameObject::Create("Snakes", k);
    king->snakes->SetActive(false);
    int n = 1;
    for (auto* text : {&king->descriptionText1, &king->descriptionText2, &king->descriptionText3,
                       &king->descriptionText4})
        *text = GameObject::Create("Description" + std::to_string(n++), k);
    king->descriptionText4->SetActive(false);
    return rig;
}

}  // namespace testsupport
