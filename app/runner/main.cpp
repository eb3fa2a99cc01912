// The headless runner: plays a scene for a number of frames with scripted actions and prints the
// log. Exit status 0, 1 when the engine logged an error, 2 for a bad command line.
#include <fstream>
#include <iostream>

#include "ads/core/AdInspector.h"
#include "app/runner/RunReport.h"
#include "app/runner/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using runner::RunnerOptions;
using runner::SessionInput;
using runner::UsageError;

int Run(SessionInput input) {
    const RunnerOptions options = input.options;
    runner::RunReport report;
    nlohmann::json inspection;
    {
        engine::Engine engine;
        if (runner::SetUpSession(engine, std::move(input)) < 0) return 1;
        int frames = 0;
        for (; frames < options.frames && !engine.HasQuit(); frames++) engine.Tick(options.dt);
        engine::Log::Info("Runner: ran " + std::to_string(frames) + " frames" + (engine.HasQuit() ? ", the game quit" : ""));
        if (!options.report.empty()) report.Capture(frames);
        if (!options.inspect.empty()) inspection = VeltoAdScripts::AdInspector::ToJson(VeltoAdScripts::AdInspector::Take());
    }
    // After the engine is gone, so that errors of the objects' last moments count too.
    const int status = runner::FinishSession();
    if (!options.report.empty()) {
        try {
            report.Write(options.report, engine::Log::ErrorCount());
        } catch (const std::runtime_error& e) {
            std::cerr << "throne_runner: " << e.what() << "\n";
            return 1;
        }
    }
    if (!options.inspect.empty()) {
        std::ofstream out(options.inspect);
        out << inspection.dump(2) << "\n";
        if (!out) {
            std::cerr << "throne_runner: cannot write " << options.inspect.string() << "\n";
            return 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        SessionInput input = SessionInput::FromCommandLine({argv + 1, argv + argc}, THRONE_CONTENT_DIR);
        if (input.options.help) {
            std::cout << RunnerOptions::Usage();
            return 0;
        }
        return Run(std::move(input));
    } catch (const UsageError& e) {
        std::cerr << "throne_runner: " << e.what() << "\n" << RunnerOptions::Usage();
        return 2;
    }
}
