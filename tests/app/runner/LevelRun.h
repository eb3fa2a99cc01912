#pragma once
// A level played by the built runner with a script of real input (the walk and look axes and the
// buttons on screen), judged by its --report summary and its log.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/data/DataProbe.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

namespace leveltest {

inline const std::string kContent = std::string(THRONE_SOURCE_DIR) + "/content";
// The prize label of each level, by level number.
inline constexpr int kPrize[] = {0, 100, 150, 200, 250, 300, 400};

struct BotRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;

    bool Shows(const std::string& screen) const {
        const auto& shown = report["screens"];
        return std::find(shown.begin(), shown.end(), screen) != shown.end();
    }
    bool ShowsLabel(const std::string& text) const {
        const auto& shown = report["labels"];
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
    int Pref(const std::string& key) const { return report["prefs"].value(key, 0); }
    // Where a moving thing stands at the end ({} when it is not shown).
    nlohmann::json Body(const std::string& path) const { return report["bodies"].value(path, nlohmann::json()); }
    int Count(const std::string& text) const {
        int n = 0;
        for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) n++;
        return n;
    }
};

// Plays `scene` (a level's name, or a scene file) with the script file on the data folder until
// the script ends the run (its last goal quits) or 7000 frames (140 s) have run.
inline BotRun RunScript(const std::string& scene, const std::string& script, const engine::TempDataFolder& data) {
    datatest::TempFolder out;
    const std::string report = (out.Path() / "report.json").string();
    engine::PlayerPrefs::Close();
    std::vector<std::string> command = {THRONE_RUNNER_PATH, "--scene", scene, "--frames", "7000", "--script", script,
                                        "--data-dir", data.Path().string(), "--report", report};
    // THRONE_LEVEL_CONTENT plays the scripts on another content folder (an older one, to see them fail).
    if (const char* content = std::getenv("THRONE_LEVEL_CONTENT"); content && *content)
        command.insert(command.end(), {"--content", content});
    const testsupport::ProgramResult run = testsupport::RunProgram(command);
    BotRun result{run.exitCode, run.output, {}};
    result.report = engine::JsonFile::Read(report);
    EXPECT_NE(run.output.find("the game quit"), std::string::npos) << "the script did not get to its end\n"
                                                                    << run.output;
    return result;
}

}  // namespace leveltest
