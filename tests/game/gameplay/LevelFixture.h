#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/gameplay/KEy.h"
#include "game/gameplay/King.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"
#include "game/gameplay/Spikes.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/game/KingRig.h"

namespace gameplaytest {

using namespace engine;

// A small level: a 20 x 20 walled room whose middle is cut by a wall from x = -10 to x = 6 (the
// way from the south half to the north half goes round its east end), a level controller with
// screens 0..6 (1 shown), the player, and a king with his bar, camera, head and voices. The level
// controller is disabled: the components under test only read and write its fields and screens.
// Scene building happens inside a build, so fields are set before creation and enable run.
struct LevelFixture : ::testing::Test {
    TempDataFolder folder;
    Engine engine;
    PlayerPosition* level = nullptr;
    GameObject* player = nullptr;
    GameObject* kingObject = nullptr;
    King* king = nullptr;
    NavMeshAgent* kingAgent = nullptr;
    Animation* kingAnimation = nullptr;
    Image* bar = nullptr;
    GameObject* throne = nullptr;
    GameObject* seat = nullptr;
    std::vector<GameObject*> screens;

    // Builds the level as the scene `sceneName` and runs its first frame.
    void BootLevel(const std::string& sceneName = "Level 4") {
        SceneManager::AddScene(sceneName, [this] { Build(); });
        engine.Boot(0);
        engine.Tick(0.02f);
    }

    static GameObject* Area(const std::string& name, Vector3 pos, Vector3 size, bool walkable) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<NavigationArea>()->walkable = walkable;
        return o;
    }
    static GameObject* Hidden(const std::string& name, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->SetActive(false);
        return o;
    }
    static AudioSource* Voice(const std::string& name, GameObject* parent) {
        GameObject* o = GameObject::Create(name, parent);
        auto* source = o->AddComponent<AudioSource>();
        source->SetEnabled(false);
        return source;
    }

    virtual void Build() {
        Area("Floor", {0, -0.5f, 0}, {20, 1, 20}, true);
        Area("Wall", {-2, 1.5f, 0}, {16, 3, 0.5f}, false);
        for (auto [x, z, sx, sz] : {std::array<float, 4>{0, 10, 20, 0.5f}, {0, -10, 20, 0.5f},
                                    {10, 0, 0.5f, 20}, {-10, 0, 0.5f, 20}})
            Area("Room wall", {x, 1.5f, z}, {sx, 3, sz}, false);

        GameObject* controller = GameObject::Create("LevelController");
        level = controller->AddComponent<PlayerPosition>();
        level->SetEnabled(false);
        for (int i = 0; i <= 6; i++) {
            screens.push_back(GameObject::Create("Screen" + std::to_string(i), controller));
            screens.back()->SetActive(i == 1);
            level->allScreens.push_back(screens.back());
        }
        level->playerDeathScream = Voice("DeathScream", controller);

        player = GameObject::Create("trollerdyFPSController");
        player->GetTransform().SetPosition({8, 1, 8});
        player->AddComponent<CapsuleCollider>();
        player->AddComponent<Rigidbody>()->isKinematic = true;

        throne = GameObject::Create("Throne");
        throne->GetTransform().SetPosition({-5, 0, 5});
        GameObject::Create("Back", throne);
        seat = GameObject::Create("Seat", throne);
        seat->GetTransform().SetLocalPosition({0, 0.5f, 0});
        seat->GetTransform().SetLocalEulerAngles({0, 180, 0});
        level->Throne2 = throne;

        BuildKing({-5, 0, -5});
    }

    void BuildKing(Vector3 at) {
        const testsupport::KingRig rig = testsupport::BuildKing("King", at, player, throne);
        kingObject = rig.object;
        king = rig.king;
        kingAgent = rig.agent;
        kingAgent->stoppingDistance = 0.5f;
        kingAnimation = rig.animation;
        bar = rig.bar;
        level->angryKing.push_back(kingObject);
    }

    // Frames of 0.02 s until done() holds; the number of frames run, or -1 after limit frames.
    template <class Done>
    int StepUntil(Done done, int limit) {
        for (int frames = 1; frames <= limit; frames++) {
            engine.Tick(0.02f);
            if (done()) return frames;
        }
        return -1;
    }
    // Keeps the king where he is: his own chase would otherwise move him.
    void HoldKing() { kingAgent->speed = 0; }
};

inline float Flat(Vector3 a, Vector3 b) { return glm::length(Vector3(a.x - b.x, 0, a.z - b.z)); }

}  // namespace gameplaytest
