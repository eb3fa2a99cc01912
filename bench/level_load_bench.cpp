// Loading each product level, as a restart does: the load asked for, then the frame it takes
// effect in (the old level's objects go, the new ones are created and start, the navigation mesh
// is made and the king first walks on it). The target is at most 15 ms. "warnings/load" counts
// the warnings of each load: a level whose baked navigation mesh is missing or out of date warns once
// and builds the mesh instead (scripts/bake-navmesh.sh bakes them all).
#include <benchmark/benchmark.h>

#include "bench/ProductLevel.h"
#include "engine/core/SceneManager.h"

namespace {

using namespace benchsupport;

void BM_LevelLoad(benchmark::State& state) {
    ProductGame game;
    engine::Engine& engine = game.Engine();
    const int level = kFirstLevel + static_cast<int>(state.range(0)) - 1;
    engine.Boot(level);
    engine.Step(2, kFrame);
    int warnings = 0;
    const int sink = engine::Log::AddSink([&](const engine::LogLine& line) {
        warnings += line.level == engine::LogLevel::Warning;
    });
    long long loads = 0;
    for (auto _ : state) {
        engine::SceneManager::LoadScene(level);
        engine.Tick(kFrame);
        loads++;
    }
    engine::Log::RemoveSink(sink);
    state.counters["warnings/load"] = benchmark::Counter(double(warnings) / double(loads ? loads : 1));
    if (engine.ActiveSceneIndex() != level) state.SkipWithError("the level did not load");
    if (game.LoggedErrors()) state.SkipWithError("the level logged an error");
}
BENCHMARK(BM_LevelLoad)->DenseRange(1, 6)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace
