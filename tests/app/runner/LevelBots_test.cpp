// The six levels as bots play them: the built runner on each level scene with the scripts of
// content/scripts/ (real input only: the walk and look axes and the buttons on screen), judged by
// the run's --report summary. One CTest test a run, so that they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/data/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/data/DataProbe.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

namespace {

const std::string kContent = std::string(THRONE_SOURCE_DIR) + "/content";
// The prize label of each level, by level number.
const int kPrize[] = {0, 100, 150, 200, 250, 300, 400};

struct BotRun {
    int exitCode = -1;
    std::string output;
    nlohmann::json report;

    bool Shows(const std::string& screen) const {
        const auto& shown = report["screens"];
        return std::find(shown.begin(), shown.end(), screen) != shown.end();
    }
    int Pref(const std::string& key) const { return report["prefs"].value(key, 0); }
};

// Plays level n with the script "Level n KIND.json" on the data folder until the script ends the
// run (its last goal quits once an end screen has shown), or the level's countdown would be long
// over. `scene` replaces the level's scene file (a copy with other settings).
BotRun PlayLevel(int n, const std::string& kind, const engine::TempDataFolder& data, const std::string& scene = "") {
    const std::string script = kContent + "/scripts/Level " + std::to_string(n) + " " + kind + ".json";
    datatest::TempFolder out;
    const std::string report = (out.Path() / "report.json").string();
    engine::PlayerPrefs::Close();
    const testsupport::ProgramResult run = testsupport::RunProgram(
        {THRONE_RUNNER_PATH, "--scene", scene.empty() ? "Level " + std::to_string(n) : scene, "--frames", "7000",
         "--script", script, "--data-dir", data.Path().string(), "--report", report});
    BotRun result{run.exitCode, run.output, {}};
    result.report = engine::JsonFile::Read(report);
    EXPECT_NE(run.output.find("the game quit"), std::string::npos) << "the bot did not get to its end\n" << run.output;
    return result;
}

void ExpectWon(const BotRun& run, int n) {
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.report["scene"], "Level " + std::to_string(n));
    EXPECT_EQ(run.report["buildIndex"], n + 2) << "a level named by --scene runs under its build index";
    EXPECT_TRUE(run.Shows("Canvas/Screen4")) << run.report.dump(1) << run.output;
    EXPECT_FALSE(run.Shows("Canvas/Screen3") || run.Shows("Canvas/Screen5")) << "no failure after a win";
    EXPECT_EQ(run.Pref("Currency"), kPrize[n]) << "the prize, paid once";
    EXPECT_EQ(run.Pref("Completepict" + std::to_string(n)), 1);
    EXPECT_EQ(run.report["errors"], 0);
    EXPECT_EQ(run.output.find("failed:"), std::string::npos) << run.output;
}

struct LevelBotTest : ::testing::TestWithParam<int> {};

TEST_P(LevelBotTest, TheWinningScriptCompletesTheLevelAndPaysItsPrize) {
    engine::TempDataFolder data;
    ExpectWon(PlayLevel(GetParam(), "Win", data), GetParam());
}

TEST_P(LevelBotTest, TheLosingScriptEndsOnAFailureScreenWithoutAPrize) {
    const int n = GetParam();
    engine::TempDataFolder data;
    const BotRun run = PlayLevel(n, "Lose", data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Shows("Canvas/Screen3") || run.Shows("Canvas/Screen5")) << run.report.dump(1) << run.output;
    EXPECT_FALSE(run.Shows("Canvas/Screen4") || run.Shows("Canvas/Screen6"));
    EXPECT_EQ(run.Pref("Currency"), 0);
    EXPECT_EQ(run.Pref("Completepict" + std::to_string(n)), 0);
    EXPECT_NE(run.output.find("[info] Level 'Level " + std::to_string(n) + "' failed: "), std::string::npos)
        << run.output;
}

// Straight for the throne or the way out, skipping the level's steps: the level goes on unwon.
TEST_P(LevelBotTest, WalkingStraightToTheGoalWithoutTheStepsDoesNotWin) {
    const int n = GetParam();
    engine::TempDataFolder data;
    const BotRun run = PlayLevel(n, "Shortcut", data);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(run.Shows("Canvas/Screen4") || run.Shows("Canvas/Screen6")) << run.report.dump(1);
    EXPECT_EQ(run.Pref("Currency"), 0);
    EXPECT_EQ(run.Pref("Completepict" + std::to_string(n)), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelBotTest, ::testing::Range(1, 7));

// The bots seek their goals: with the player walking a fifth slower or faster than the level
// says, each still wins its level and still loses it.
struct WalkingSpeedTest : ::testing::TestWithParam<std::tuple<int, float>> {};

TEST_P(WalkingSpeedTest, TheBotsStillWinAndLose) {
    const auto [n, factor] = GetParam();
    nlohmann::json scene = engine::JsonFile::Read(kContent + "/Level " + std::to_string(n) + ".scene.json");
    bool changed = false;
    for (auto& object : scene["objects"])
        if (object["name"] == "trollerdyFPSController")
            for (auto& component : object["components"])
                if (component["type"] == "RigidbodyFirstPersonController") {
                    // The controller's defaults are 8 forward, 4 back and sideways.
                    component["fields"]["movementSettings"] = {{"ForwardSpeed", 8 * factor},
                                                               {"BackwardSpeed", 4 * factor},
                                                               {"StrafeSpeed", 4 * factor},
                                                               {"CurrentTargetSpeed", 8 * factor}};
                    changed = true;
                }
    ASSERT_TRUE(changed);
    datatest::TempFolder folder;
    const auto file = folder.Write("Level " + std::to_string(n) + ".scene.json", scene.dump());
    {
        engine::TempDataFolder data;
        const BotRun won = PlayLevel(n, "Win", data, file.string());
        EXPECT_EQ(won.exitCode, 0) << won.output;
        EXPECT_TRUE(won.Shows("Canvas/Screen4")) << won.output;
        EXPECT_EQ(won.Pref("Currency"), kPrize[n]);
    }
    {
        engine::TempDataFolder data;
        const BotRun lost = PlayLevel(n, "Lose", data, file.string());
        EXPECT_EQ(lost.exitCode, 0) << lost.output;
        EXPECT_TRUE(lost.Shows("Canvas/Screen3") || lost.Shows("Canvas/Screen5")) << lost.output;
        EXPECT_EQ(lost.Pref("Currency"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkingSpeedTest,
                         ::testing::Combine(::testing::Range(1, 7), ::testing::Values(0.8f, 1.2f)),
                         [](const auto& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) < 1 ? "Slower" : "Faster");
                         });

// Every character of the shop has its king in every level: the last level, won with each.
struct CharacterBotTest : ::testing::TestWithParam<int> {};

TEST_P(CharacterBotTest, EachCharacterPlaysTheLastLevelToItsEnd) {
    engine::TempDataFolder data;
    const int character = GetParam();
    engine::PlayerPrefs::SetInt("Bought" + std::to_string(character), character);
    engine::PlayerPrefs::SetInt("SelectedKing", character);
    const BotRun run = PlayLevel(6, "Win", data);
    ExpectWon(run, 6);
    EXPECT_EQ(run.output.find("has no king for character"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Characters, CharacterBotTest, ::testing::Range(0, 5));

}  // namespace
