// One game frame of each product level (content/Level k.scene.json), side by side with its floors:
// the same scene's Bullet world and Detour crowd stepped directly, with the same motion (the
// player walking a circle, the king chasing him). BM_LevelFloorMotion re-aims the king at the
// player once a second, which gives the same chase: BM_LevelFrame / BM_LevelFloorMotion is what the
// engine and the game's components add on top of the motion itself (the target is at most 1.10).
// BM_LevelFloor re-aims him every frame, as the game asks, so a new Detour path request each frame
// counts as floor there. BM_LevelFloorWithQueries (re-aimed every frame) also asks the world for
// the player's two queries of a frame (the ground under him, what he looks at).
// "allocs/frame" counts every heap allocation of the process (the target is none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/ProductLevel.h"
#include "engine/core/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

using namespace benchsupport;
using engine::Vector3;

int LevelOf(const benchmark::State& state) { return kFirstLevel + static_cast<int>(state.range(0)) - 1; }

void BM_LevelFrame(benchmark::State& state) {
    ProductGame game;
    Chase chase;
    if (!StartLevel(state, game, LevelOf(state), chase)) return;
    auto* level = chase.player->GetComponent<PlayerPosition>();
    engine::Engine& engine = game.Engine();
    const engine::Transform& player = chase.player->GetTransform();
    const engine::Transform& king = chase.king->GetTransform();
    long long frames = 0;
    double walked = 0, kingWalked = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        // The countdown never ends.
        level->totaltimeRemaining = 600;
        if (frames % chase.restartFrames == 0) chase.Restart();
        const Vector3 p = player.Position(), k = king.Position();
        engine.Tick(kFrame);
        walked += glm::distance(p, player.Position());
        kingWalked += glm::distance(k, king.Position());
        frames++;
    }
    const long long allocated = allocations.load() - before;
    Chase::StopWalking();
    // A caught player or a paused level would measure an idle frame.
    if (RigidbodyFirstPersonController::PlayerContOff != 1 || engine::Time::TimeScale() != 1)
        state.SkipWithError("the level froze: the king caught the player, or the game paused");
    ReportLevelCounters(state, game, allocated, walked, kingWalked, frames);
}
// What the level's physics and navigation do in the same frame, asked of the worlds directly: the
// player's body turns and gets the controller's walking impulse, one fixed step; the king's agent
// heads for the player, the crowd moves, the king's kinematic body follows his agent.
// The floor's work, and with `queries` also the two physics queries the player's controller and
// look ask for each frame (a sphere cast down for the ground, a ray from the eyes), asked of the
// world directly.
// `reaimFrames`: the king is sent after the player's position every this many frames.
void RunFloor(benchmark::State& state, bool queries, int reaimFrames) {
    ProductGame game;
    Chase chase;
    if (!StartLevel(state, game, LevelOf(state), chase)) return;
    engine::Engine& engine = game.Engine();
    engine::PhysicsSystem& physics = engine.GetSystem<engine::PhysicsSystem>();
    engine::PhysicsWorld& world = physics.World();
    engine::NavigationWorld& navigation = engine.GetSystem<engine::NavigationSystem>().World();
    const auto* controller = chase.player->GetComponent<RigidbodyFirstPersonController>();
    const auto* agent = chase.king->GetComponent<engine::NavMeshAgent>();
    const engine::BodyId playerBody = physics.BodyOf(*chase.player);
    const engine::BodyId kingBody = physics.BodyOf(*chase.king);
    const engine::AgentId kingAgent = agent->Id();
    if (!world.IsValid(playerBody) || !world.IsValid(kingBody) || !navigation.IsValid(kingAgent) ||
        !controller->cam || !controller->m_Capsule) {
        state.SkipWithError("the level has no player body, camera or king agent");
        return;
    }
    const Vector3 kingFeet = chase.kingStart - Vector3(0, agent->baseOffset, 0);
    const float speed = controller->movementSettings.ForwardSpeed;
    const engine::Quaternion turn =
        engine::math::AngleAxis(kTurnAxis * chase.turn * controller->mouseLook.XSensitivity, engine::math::Up);
    const engine::CapsuleCollider& capsule = *controller->m_Capsule;
    const float groundRadius = capsule.radius * (1.0f - controller->advancedSettings.shellOffset);
    const float groundReach = capsule.height / 2.0f - capsule.radius + controller->advancedSettings.groundCheckDistance;
    const Vector3 eyes = controller->cam->GetTransform().LocalPosition();
    engine::Quaternion facing = world.GetRotation(playerBody);
    long long frames = 0, hits = 0, aimedAt = 0;
    double walked = 0, kingWalked = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        // Put back at his start, the king is sent after the player again at once.
        const bool restart = frames % chase.restartFrames == 0;
        if (restart) navigation.Warp(kingAgent, kingFeet);
        // (His body follows the warp only after the crowd's update: the jump is not walking.)
        const Vector3 p = world.GetPosition(playerBody), k = restart ? chase.kingStart : world.GetPosition(kingBody);
        if (queries) hits += world.SphereCast(p, groundRadius, -engine::math::Up, groundReach, false, playerBody).has_value();
        facing = turn * facing;
        world.SetRotation(playerBody, facing);
        world.SetLinearVelocity(playerBody, turn * world.GetLinearVelocity(playerBody));
        const Vector3 v = world.GetLinearVelocity(playerBody);
        if (glm::dot(v, v) < speed * speed) world.AddImpulse(playerBody, facing * engine::math::Forward * speed);
        world.Step(kFrame);
        if (queries) {
            const Vector3 from = world.GetPosition(playerBody) + facing * eyes;
            hits += world.Raycast(from, facing * engine::math::Forward, PlayerPosition::kLookReach, true, playerBody).has_value();
        }
        if (restart || frames - aimedAt >= reaimFrames) {
            navigation.SetDestination(kingAgent, world.GetPosition(playerBody));
            aimedAt = frames;
        }
        navigation.Update(kFrame);
        world.SetPosition(kingBody, navigation.GetPosition(kingAgent) + Vector3(0, agent->baseOffset, 0));
        walked += glm::distance(p, world.GetPosition(playerBody));
        kingWalked += glm::distance(k, world.GetPosition(kingBody));
        frames++;
    }
    const long long allocated = allocations.load() - before;
    Chase::StopWalking();
    ReportLevelCounters(state, game, allocated, walked, kingWalked, frames);
    if (queries) state.counters["hits/frame"] = benchmark::Counter(double(hits) / double(frames ? frames : 1));
}
// Once a second: as often as the chase needs to follow a player walking at his pace.
constexpr int kMotionReaimFrames = 50;
void BM_LevelFloor(benchmark::State& state) { RunFloor(state, false, 1); }
void BM_LevelFloorMotion(benchmark::State& state) { RunFloor(state, false, kMotionReaimFrames); }
void BM_LevelFloorWithQueries(benchmark::State& state) { RunFloor(state, true, 1); }
// Each level's frame, then its floors, so that each is measured close to the others in time.
const bool registered = [] {
    for (int level = 1; level <= 6; level++)
        for (auto* bench : {benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame),
                            benchmark::RegisterBenchmark("BM_LevelFloor", BM_LevelFloor),
                            benchmark::RegisterBenchmark("BM_LevelFloorMotion", BM_LevelFloorMotion),
                            benchmark::RegisterBenchmark("BM_LevelFloorWithQueries", BM_LevelFloorWithQueries)})
            bench->Arg(level)->ArgName("level")->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
