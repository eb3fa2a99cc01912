// One frame of the main menu (content/MainMenu.scene.json), whose components read preferences
// every frame. "allocs/frame" counts every heap allocation of the process (the target is none).
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/ProductLevel.h"

namespace {

using namespace benchsupport;

constexpr int kMainMenu = 2;

void BM_MenuFrame(benchmark::State& state) {
    ProductGame game;
    engine::Engine& engine = game.Engine();
    engine.Boot(kMainMenu);
    // Past the first screen's fill bar, to the steady menu.
    engine.Step(200, kFrame);
    if (engine.ActiveSceneIndex() != kMainMenu) {
        state.SkipWithError("the menu did not load");
        return;
    }
    long long frames = 0;
    const long long before = allocations.load();
    for (auto _ : state) {
        engine.Tick(kFrame);
        frames++;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocations.load() - before) / double(frames));
    if (game.LoggedErrors()) state.SkipWithError("the menu logged an error");
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
