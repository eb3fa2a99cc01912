// Cost of the preference store's calls. Every SetInt is a committed transaction that waits for
// the disk, so its cost is the disk's flush latency; the data folder is a fresh folder below the
// temporary directory (set TMPDIR to measure another disk). GetInt reads the file each call.
#include <benchmark/benchmark.h>
#include <stdlib.h>  // Required for: mkdtemp()

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// A fresh data folder for one benchmark run, removed afterwards. The log stays off the table of
// results; an error written meanwhile fails the run.
class BenchFolder {
public:
    explicit BenchFolder(benchmark::State& state) : state_(state) {
        engine::Log::SetConsoleEcho(false);
        errorsBefore_ = engine::Log::ErrorCount();
        std::string pattern = (fs::temp_directory_path() / "throne-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        engine::DataFolder::Set(path_);
        // Some keys besides the measured ones, as a played game would have.
        for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("Completepict" + std::to_string(i), i);
    }
    ~BenchFolder() {
        if (engine::Log::ErrorCount() != errorsBefore_)
            state_.SkipWithError("storage logged an error");
        engine::DataFolder::Set({});
        std::error_code error;
        fs::remove_all(path_, error);
    }

private:
    benchmark::State& state_;
    int errorsBefore_ = 0;
    fs::path path_;
};

void BM_SetInt(benchmark::State& state) {
    BenchFolder folder(state);
    int value = 0;
    for (auto _ : state) PlayerPrefs::SetInt("Currency", value++);
}
BENCHMARK(BM_SetInt)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder(state);
    PlayerPrefs::SetInt("Currency", 250);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("Currency"));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_GetIntUnwritten(benchmark::State& state) {
    BenchFolder folder(state);
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("Bought9"));
}
BENCHMARK(BM_GetIntUnwritten)->Unit(benchmark::kMicrosecond);

}  // namespace
