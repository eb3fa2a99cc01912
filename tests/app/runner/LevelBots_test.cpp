// The six levels as bots play them: the built runner on each level scene with the scripts of
// content/scripts/ (real input only: the walk and look axes and the buttons on screen), judged by
// the run's --report summary. One CTest test a run, so that they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// Plays level n with the script "Level n KIND.json" on the data folder, to its last item (which
// marks its end) and a few frames more.
BotRun PlayLevel(int n, const std::string& kind, const engine::TempDataFolder& data) {
    const std::string script = kContent + "/scripts/Level " + std::to_string(n) + " " + kind + ".json";
    const nlohmann::json items = engine::JsonFile::Read(script)["actions"];
    const int frames = items.back()["frame"].get<int>() + 5;
    datatest::TempFolder out;
    const std::string report = (out.Path() / "report.json").string();
    engine::PlayerPrefs::Close();
    const testsupport::ProgramResult run = testsupport::RunProgram(
        {THRONE_RUNNER_PATH, "--scene", "Level " + std::to_string(n), "--frames", std::to_string(frames), "--script",
         script, "--data-dir", data.Path().string(), "--report", report});
    BotRun result{run.exitCode, run.output, {}};
    result.report = engine::JsonFile::Read(report);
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
