// A rendered level frame of the desktop player at 1280x720: the engine's frame (game, physics,
// navigation) and the drawing (draw lists, OpenGL, the user interface, the buffer swap), in a
// window on whatever display DISPLAY names (scripts/bench-player.sh runs it under Xvfb with Mesa's
// software renderer). Counters: fps, and the shares of the game frame and of the drawing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>  // Required for: getpid()

#include "app/player/PlayerApp.h"

namespace {

const std::string kSource = THRONE_SOURCE_DIR;

void RunLevel(benchmark::State& state, const std::string& scene) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run (scripts/bench-player.sh)");
        return;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("throne-player-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The player walks a circle while the level runs.
    const std::filesystem::path script = folder / "walk.json";
    std::ofstream(script) << R"([{"frame": 2, "axis": "Vertical", "value": 1}, {"frame": 2, "axis": "Mouse X", "value": 1}])";
    player::PlayerOptions options = player::PlayerOptions::Parse(
        {"--scene", scene, "--screen", "1280x720", "--frames", "100000000", "--hidden", "--data-dir",
         (folder / "data").string(), "--script", script.string()},
        kSource + "/content");
    player::PlayerApp app;
    if (!app.Init(std::move(options))) {
        state.SkipWithError("the player could not start");
        app.Shutdown();
        return;
    }
    for (int i = 0; i < 30; i++) app.Frame();  // past the level's first moments
    double tick = 0, draw = 0;
    for (auto _ : state) {
        app.Frame();
        tick += app.LastTickSeconds();
        draw += app.LastDrawSeconds();
    }
    app.Shutdown();
    std::filesystem::remove_all(folder);
    const double total = tick + draw;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["game_share"] = total > 0 ? tick / total : 0;
    state.counters["render_share"] = total > 0 ? draw / total : 0;
    state.counters["game_ms"] = 1000 * tick / static_cast<double>(state.iterations());
    state.counters["render_ms"] = 1000 * draw / static_cast<double>(state.iterations());
}

void BM_Level1Frame(benchmark::State& state) { RunLevel(state, "3"); }
// The other levels, by number (build index: the number plus two), with their figures and props.
void BM_LevelFrame(benchmark::State& state) { RunLevel(state, std::to_string(state.range(0) + 2)); }
void BM_FixtureLevelFrame(benchmark::State& state) { RunLevel(state, kSource + "/tests/fixtures/PlayerLevel.scene.json"); }
// The floor: the splash draws no 3D view, only the interface over the sky.
void BM_SplashFrame(benchmark::State& state) { RunLevel(state, "0"); }

}  // namespace

BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_LevelFrame)->DenseRange(2, 6)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_FixtureLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
