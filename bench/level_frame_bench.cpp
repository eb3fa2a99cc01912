// One game frame of a whole level, loaded from the level fixture file: the player with the
// first-person and level controllers, a chasing king on the nav mesh, the bell, screens and props.
// Compare against physics_nav_frame_bench (the physics-and-navigation floor) and frame_bench.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/SceneFiles.h"
#include "engine/input/CrossPlatformInputManager.h"
#include "engine/storage/DataFolder.h"
#include "game/gameplay/PlayerPosition.h"
#include "game/gameplay/RigidbodyFirstPersonController.h"

namespace {

using namespace engine;

void BM_LevelFrame(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("throne-bench-" + std::to_string(::getpid()));
    DataFolder::Set(folder.string());
    Log::SetConsoleEcho(false);
    Engine engine;
    for (const char* name : {"Splash", "Loading", "MainMenu", "Level 1", "Level 2", "Level 3"})
        SceneManager::AddScene(name, [] { GameObject::Create("Placeholder"); });
    const int level = SceneFiles::AddToBuildList(std::string(THRONE_SOURCE_DIR) + "/tests/fixtures/Level 4.scene.json");
    engine.Boot(level);
    engine.Step(50, 0.02f);
    PlayerPosition* controller = GameObject::FindObjectOfType<PlayerPosition>();
    if (!controller) {
        state.SkipWithError("the level did not load");
        return;
    }
    CrossPlatformInputManager::SetAxis("Vertical", 0.5f);
    long long frames = 0;
    const long long before = benchsupport::allocations.load();
    for (auto _ : state) {
        // Keep the level running: the countdown never ends and the player keeps walking.
        controller->totaltimeRemaining = 600;
        engine.Tick(0.02f);
        frames++;
    }
    // A frozen level (the king caught the player, time scale 0) would measure an idle frame.
    state.counters["timeScale"] = Time::TimeScale();
    state.counters["allocs/frame"] =
        benchmark::Counter(double(benchsupport::allocations.load() - before) / double(frames ? frames : 1));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
