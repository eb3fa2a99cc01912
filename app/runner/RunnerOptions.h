#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace runner {

// A command line the runner refuses; main prints it with the usage text and exits with 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the command line asks for. Defaults describe an online development machine running the
// first scene of the build list (or the demo scene) for 100 frames of 0.02 s.
struct RunnerOptions {
    std::filesystem::path dataDir;     // empty: the storage layer's own choice
    std::filesystem::path contentDir;  // scene, asset and template files
    std::string scene;                 // a build index, or a scene file; empty: build index 0, else the demo
    int frames = 100;
    float dt = 0.02f;  // real seconds per frame
    std::filesystem::path script;      // timed actions; empty: none
    std::filesystem::path adSettings;  // outcomes of the test-mode ad service; empty: its defaults
    std::filesystem::path report;      // the end-of-run summary (RunReport); empty: none
    std::filesystem::path inspect;     // the ad inspector's snapshot at the end (JSON); empty: none
    engine::PlatformSettings platform;
    bool help = false;

    // Throws UsageError naming the bad option. args excludes the program name.
    static RunnerOptions Parse(const std::vector<std::string>& args, const std::filesystem::path& defaultContent);
    static const char* Usage();
};

}  // namespace runner
