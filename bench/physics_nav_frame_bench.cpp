// One engine frame of a room with 50 dynamic bodies and 5 walking agents: the floor that later
// measurements of the whole game frame compare against.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Makes one box of the room, its position being the centre: the floor at y -0.5 with height 1 has
// its top at y 0, where the agents start. The walkable flag tells ground from obstacle for
// navigation.
GameObject* Wall(const char* name, Vector3 pos, Vector3 size, bool walkable) {
    GameObject* o = GameObject::Create(name);
    o->GetTransform().SetPosition(pos);
    o->AddComponent<engine::BoxCollider>()->size = size;
    o->AddComponent<engine::NavigationArea>()->walkable = walkable;
    return o;
}

void BM_RoomFrame(benchmark::State& state) {
    engine::Engine engine;
    Wall("Floor", {0, -0.5f, 0}, {30, 1, 30}, true);
    Wall("North", {0, 1.5f, 15}, {30, 3, 0.5f}, false);
    Wall("South", {0, 1.5f, -15}, {30, 3, 0.5f}, false);
    Wall("East", {15, 1.5f, 0}, {0.5f, 3, 30}, false);
    Wall("West", {-15, 1.5f, 0}, {0.5f, 3, 30}, false);
    // Five rows of ten crates along z 8, clear of the agents' lanes between z -10 and 0. Crate 23,
    // for example, starts at x -4 and y 4.
    for (int i = 0; i < 50; i++) {
        GameObject* o = GameObject::Create("Crate");
        o->GetTransform().SetPosition({-10.0f + (i % 10) * 2.0f, 1.0f + (i / 10) * 1.5f, 8.0f});
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>();
    }
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < 5; i++) {
        GameObject* o = GameObject::Create("Agent");
        o->GetTransform().SetPosition({-10.0f + i * 4.0f, 0, -10});
        agents.push_back(o->AddComponent<engine::NavMeshAgent>());
    }
    // The first frame runs untimed, so that its one-off work stays out of the measurement.
    engine.Tick(0.02f);
    // Counts timed frames to turn the agents every 200 frames, 4 s at 0.02 s each: frame 0 sends
    // them to z 0, frame 200 back to z -10.
    int frame = 0;
    for (auto _ : state) {
        // Agents cross the room back and forth, so they keep walking.
        if (frame % 200 == 0)
            for (size_t i = 0; i < agents.size(); i++)
                agents[i]->SetDestination({-10.0f + i * 4.0f, 0, (frame / 200) % 2 ? -10.0f : 0.0f});
        engine.Tick(0.02f);
        frame++;
    }
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
