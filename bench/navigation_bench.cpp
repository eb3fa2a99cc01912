// Navigation mesh build times and the per-frame cost of a few agents, with a check that a frame
// in steady state allocates nothing (every heap allocation of the process counts, Detour's too).
#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationWorld.h"

namespace {

using engine::AgentId;
using engine::NavArea;
using engine::NavBuildInput;
using engine::NavigationWorld;

void AddWall(NavBuildInput& input, glm::vec3 centre, glm::vec3 half) {
    input.AddBox(centre, half, glm::identity<glm::quat>(), NavArea::Obstacle);
}

// 20 x 20 m floor with a wall across it, open at one end.
NavBuildInput WalledRoom() {
    NavBuildInput input;
    input.AddBox({0.0f, -0.25f, 0.0f}, {10.0f, 0.25f, 10.0f});
    AddWall(input, {0.0f, 1.5f, -2.0f}, {0.2f, 1.5f, 8.0f});
    return input;
}

// 40 x 40 m: a grid of rooms with doorways, crates, a raised platform and a ramp.
NavBuildInput CastleFloor() {
    NavBuildInput input;
    input.AddBox({0.0f, -0.25f, 0.0f}, {20.0f, 0.25f, 20.0f});
    for (float x = -10.0f; x <= 10.0f; x += 10.0f) {
        // Walls along z with two doorways each.
        AddWall(input, {x, 1.5f, -14.0f}, {0.2f, 1.5f, 6.0f});
        AddWall(input, {x, 1.5f, 2.0f}, {0.2f, 1.5f, 6.0f});
        AddWall(input, {x, 1.5f, 16.5f}, {0.2f, 1.5f, 3.5f});
    }
    AddWall(input, {-16.0f, 1.5f, 0.0f}, {4.0f, 1.5f, 0.2f});
    AddWall(input, {5.0f, 1.5f, -5.0f}, {3.0f, 1.5f, 0.2f});
    for (int i = 0; i < 12; ++i) {
        const float x = -17.0f + 3.0f * i;
        AddWall(input, {x, 0.5f, (i % 2) ? 10.0f : -8.0f}, {0.6f, 0.5f, 0.6f});
    }
    input.AddBox({15.0f, 0.5f, 15.0f}, {3.0f, 0.5f, 3.0f});
    input.AddBox({15.0f, 0.25f, 10.5f}, {1.0f, 0.05f, 2.0f},
                 glm::angleAxis(glm::radians(14.0f), glm::vec3{1.0f, 0.0f, 0.0f}));
    return input;
}

void BM_BuildWalledRoom(benchmark::State& state) {
    const NavBuildInput input = WalledRoom();
    NavigationWorld world;
    for (auto _ : state)
        if (!world.Build(input)) state.SkipWithError("build failed");
}
BENCHMARK(BM_BuildWalledRoom)->Unit(benchmark::kMillisecond);

void BM_BuildCastleFloor40m(benchmark::State& state) {
    const NavBuildInput input = CastleFloor();
    NavigationWorld world;
    for (auto _ : state)
        if (!world.Build(input)) state.SkipWithError("build failed");
}
BENCHMARK(BM_BuildCastleFloor40m)->Unit(benchmark::kMillisecond);

// Five agents each circling the room on its own square (nested, so they cross and squeeze through
// the wall's gap together), one 60 Hz frame per iteration.
void BM_UpdateFiveAgents(benchmark::State& state) {
    NavigationWorld world;
    if (!world.Build(WalledRoom())) {
        state.SkipWithError("build failed");
        return;
    }
    constexpr int kAgents = 5;
    const glm::vec3 corners[] = {{-7, 0, -7}, {7, 0, -7}, {7, 0, 7}, {-7, 0, 7}};
    auto waypoint = [&](int agent, int corner) {
        return corners[corner] * (1.0f - 0.15f * static_cast<float>(agent));
    };
    AgentId agents[kAgents];
    int next[kAgents];
    engine::AgentParams params;
    params.stoppingDistance = 0.3f;
    for (int i = 0; i < kAgents; ++i) {
        next[i] = i % 4;
        agents[i] = world.AddAgent(waypoint(i, (next[i] + 3) % 4), params);
        world.SetDestination(agents[i], waypoint(i, next[i]));
    }
    long arrivals = 0;
    auto frame = [&] {
        world.Update(1.0f / 60.0f);
        for (int i = 0; i < kAgents; ++i) {
            if (world.HasPath(agents[i])) continue;
            ++arrivals;
            next[i] = (next[i] + 1) % 4;
            world.SetDestination(agents[i], waypoint(i, next[i]));
        }
    };
    for (int i = 0; i < 600; ++i) frame();

    arrivals = 0;
    const long long before = benchsupport::allocations.load();
    for (auto _ : state) frame();
    const long long allocated = benchsupport::allocations.load() - before;
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocated) /
                                                        static_cast<double>(state.iterations()));
    // Shows the agents keep walking rather than standing stuck.
    state.counters["arrivals"] = static_cast<double>(arrivals);
    if (allocated != 0) state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_UpdateFiveAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
