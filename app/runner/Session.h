#pragma once

#include <string>
#include <vector>

#include "app/runner/RunnerOptions.h"
#include "app/runner/ScriptPlayer.h"
#include "engine/advertising/AdServiceSettings.h"
#include "engine/core/Engine.h"

namespace runner {

// What a host (the headless runner, the desktop player) reads from its command line before it
// makes an engine: the options, the script of timed actions and the ad service's outcomes.
struct SessionInput {
    RunnerOptions options;
    ScriptPlayer::Script script;
    engine::AdServiceSettings adSettings;
    // How the frames are run, for the first log line; empty: "N frames of DT s" (the runner's).
    std::string pacing;

    // Parses the options and reads the --script and --ads files; sets the data folder.
    // Throws UsageError for a bad command line or a file that cannot be read.
    static SessionInput FromCommandLine(const std::vector<std::string>& args, const std::filesystem::path& defaultContent);
};

// Sets a fresh engine up as the command line asks: platform settings, ad outcomes, the content
// folder as resource store, the build list, the scene to boot, the script and the scene-change log
// lines, then boots it. Returns the booted build index, or -1 when the scene file was refused (an
// error line is written and nothing is booted). Throws UsageError for a --scene that names no
// scene. Main thread only.
int SetUpSession(engine::Engine& engine, SessionInput input);

// Writes the closing lines and returns the exit status: 1 when the engine logged an error, else 0.
// Call after the engine is gone, so that errors of the objects' last moments count too.
int FinishSession();

// A number as the log lines write it ("0.02").
std::string NumberText(float value);

}  // namespace runner
