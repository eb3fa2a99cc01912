// One fixed physics step of a walled room with 50 dynamic boxes, while they tumble and once they
// have come to rest. "allocs/step" counts heap allocations of the whole process (Bullet's too)
// during the timed steps; it should stay 0 once the world has warmed up.
// BM_SleepingBoxes/engine and BM_SleepingBoxes/bullet step a floor with 1,000 boxes asleep on it,
// through the engine's world and through Bullet directly (the same objects, Bullet's defaults):
// what a sleeping world costs the engine beyond Bullet's own step (the target is at most 1.15).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::BodyDesc;
using engine::BoxShape;
using engine::ColliderDesc;
using engine::MotionType;
using engine::PhysicsWorld;

constexpr float kDt = 0.02f;

void AddStatic(PhysicsWorld& world, glm::vec3 position, glm::vec3 size) {
    BodyDesc desc;
    desc.motion = MotionType::Static;
    desc.position = position;
    desc.colliders.push_back(ColliderDesc{BoxShape{{}, size}});
    world.CreateBody(desc);
}

// A 10 m square room (floor and four walls) with 50 half-metre boxes stacked loosely above it.
std::unique_ptr<PhysicsWorld> MakeRoom() {
    auto world = std::make_unique<PhysicsWorld>();
    AddStatic(*world, {0, -0.5f, 0}, {12, 1, 12});
    AddStatic(*world, {-5.5f, 2, 0}, {1, 4, 12});
    AddStatic(*world, {5.5f, 2, 0}, {1, 4, 12});
    AddStatic(*world, {0, 2, -5.5f}, {12, 4, 1});
    AddStatic(*world, {0, 2, 5.5f}, {12, 4, 1});
    for (int i = 0; i < 50; ++i) {
        BodyDesc box;
        box.motion = MotionType::Dynamic;
        // 5 x 5 columns, two layers, slightly offset so that they topple into each other.
        box.position = {-2.0f + (i % 5) * 0.9f + 0.05f * (i / 25), 1.0f + (i / 25) * 0.8f,
                        -2.0f + ((i / 5) % 5) * 0.9f};
        box.colliders.push_back(ColliderDesc{BoxShape{{}, {0.5f, 0.5f, 0.5f}}, {1, 0, 0, 0},
                                             false, true, static_cast<uint64_t>(i + 1)});
        world->CreateBody(box);
    }
    return world;
}

// Falling and colliding: the room is rebuilt (untimed) every 2 s of simulated time.
void BM_StepRoomActive(benchmark::State& state) {
    constexpr int kStepsPerRoom = 100;
    auto world = MakeRoom();
    int steps = 0;
    long long allocations = 0;
    long timedSteps = 0;
    for (auto _ : state) {
        if (steps == kStepsPerRoom) {
            state.PauseTiming();
            world = MakeRoom();
            steps = 0;
            state.ResumeTiming();
        }
        const long long before = benchsupport::allocations.load();
        world->Step(kDt);
        benchmark::DoNotOptimize(world->Events().data());
        // The first steps of a room fill Bullet's pair and manifold arrays; count the rest.
        if (steps >= 10) {
            allocations += benchsupport::allocations.load() - before;
            ++timedSteps;
        }
        ++steps;
    }
    state.counters["allocs/step"] =
        timedSteps ? static_cast<double>(allocations) / static_cast<double>(timedSteps) : 0.0;
}
BENCHMARK(BM_StepRoomActive)->Unit(benchmark::kMicrosecond);

// Everything asleep on the floor: what a quiet room costs.
void BM_StepRoomResting(benchmark::State& state) {
    auto world = MakeRoom();
    for (int i = 0; i < 1000; ++i) world->Step(kDt);
    const long long before = benchsupport::allocations.load();
    long steps = 0;
    for (auto _ : state) {
        world->Step(kDt);
        benchmark::DoNotOptimize(world->Events().data());
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(benchsupport::allocations.load() - before) /
        static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_StepRoomResting)->Unit(benchmark::kMicrosecond);

// 1,000 half-metre boxes in a 40 x 25 grid, a metre apart, resting on a floor.
constexpr int kSleepingBoxes = 1000;
constexpr int kGridColumns = 40;
constexpr float kFloorHalf = 30.0f;
glm::vec3 SleepingBoxPosition(int i) {
    return {-20.0f + static_cast<float>(i % kGridColumns), 0.25f, -12.5f + static_cast<float>(i / kGridColumns)};
}
// Long enough for every box to settle and fall asleep (Bullet waits 2 s of rest).
constexpr int kSettleSteps = 300;

void BM_SleepingBoxesEngine(benchmark::State& state) {
    PhysicsWorld world;
    AddStatic(world, {0, -0.5f, 0}, {2 * kFloorHalf, 1, 2 * kFloorHalf});
    std::vector<engine::BodyId> boxes;
    for (int i = 0; i < kSleepingBoxes; ++i) {
        BodyDesc box;
        box.motion = MotionType::Dynamic;
        box.position = SleepingBoxPosition(i);
        box.colliders.push_back(ColliderDesc{BoxShape{{}, {0.5f, 0.5f, 0.5f}}});
        boxes.push_back(world.CreateBody(box));
    }
    for (int i = 0; i < kSettleSteps; ++i) world.Step(kDt);
    for (engine::BodyId box : boxes)
        if (!world.IsSleeping(box)) {
            state.SkipWithError("a box is still awake");
            return;
        }
    const long long before = benchsupport::allocations.load();
    long steps = 0;
    for (auto _ : state) {
        world.Step(kDt);
        benchmark::DoNotOptimize(world.Events().data());
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(benchsupport::allocations.load() - before) / static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_SleepingBoxesEngine)->Name("BM_SleepingBoxes/engine")->Unit(benchmark::kMicrosecond);

void BM_SleepingBoxesBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btBoxShape floorShape(btVector3(kFloorHalf, 0.5f, kFloorHalf));
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&floor);
    btBoxShape boxShape(btVector3(0.25f, 0.25f, 0.25f));
    btVector3 inertia(0, 0, 0);
    boxShape.calculateLocalInertia(1, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (int i = 0; i < kSleepingBoxes; ++i) {
        auto box = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &boxShape, inertia));
        const glm::vec3 p = SleepingBoxPosition(i);
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addRigidBody(box.get());
        boxes.push_back(std::move(box));
    }
    for (int i = 0; i < kSettleSteps; ++i) world.stepSimulation(kDt, 0, kDt);
    bool asleep = true;
    for (const auto& box : boxes) asleep = asleep && !box->isActive();
    if (asleep)
        for (auto _ : state) {
            world.stepSimulation(kDt, 0, kDt);
            benchmark::DoNotOptimize(dispatcher.getNumManifolds());
        }
    else
        state.SkipWithError("a box is still awake");
    for (auto& box : boxes) world.removeRigidBody(box.get());
    world.removeRigidBody(&floor);
}
BENCHMARK(BM_SleepingBoxesBullet)->Name("BM_SleepingBoxes/bullet")->Unit(benchmark::kMicrosecond);

}  // namespace
