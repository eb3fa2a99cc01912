// The runner's start, as a run from the command line makes it: a fresh engine set up from the
// options (the content folder's build list, the scene to boot), then its first frame.
// BM_RunnerStart/menu boots the main menu (build index 2; the target is at most 5 ms),
// BM_RunnerStart/splash the first scene of the build list, as a run without --scene does. The
// resource cache is emptied before each start, as a new process has it.
#include <benchmark/benchmark.h>
#include <unistd.h>  // Required for: getpid()

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/Session.h"
#include "bench/ProductLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Resources.h"
#include "engine/storage/DataFolder.h"

namespace {

using namespace benchsupport;

void RunStart(benchmark::State& state, std::vector<std::string> args, int expectedScene) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("throne-bench-start-" + std::to_string(::getpid()));
    args.insert(args.end(), {"--data-dir", folder.string()});
    engine::Log::SetConsoleEcho(false);
    const int errorsBefore = engine::Log::ErrorCount();
    int booted = -1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Resources::ClearCache();
        std::optional<engine::Engine> engine;
        state.ResumeTiming();
        engine.emplace();
        booted = runner::SetUpSession(*engine, runner::SessionInput::FromCommandLine(args, kContent));
        engine->Tick(kFrame);
        state.PauseTiming();
        booted = booted == expectedScene && engine->ActiveSceneIndex() == expectedScene ? booted : -1;
        engine.reset();
        state.ResumeTiming();
        if (booted < 0) break;
    }
    engine::DataFolder::Set({});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (booted < 0) state.SkipWithError("the scene did not boot");
    else if (engine::Log::ErrorCount() != errorsBefore) state.SkipWithError("the start logged an error");
}

void BM_RunnerStartMenu(benchmark::State& state) { RunStart(state, {"--scene", "2"}, 2); }
void BM_RunnerStartSplash(benchmark::State& state) { RunStart(state, {}, 0); }
BENCHMARK(BM_RunnerStartMenu)->Name("BM_RunnerStart/menu")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunnerStartSplash)->Name("BM_RunnerStart/splash")->Unit(benchmark::kMillisecond);

}  // namespace
