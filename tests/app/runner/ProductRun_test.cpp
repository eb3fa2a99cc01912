// The product as a player meets it: the built runner on the real content/ folder, from the splash
// through the menu into the levels, with scripted touches and clicks, then the preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/data/DataProbe.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/OutputLines.h"
#include "tests/support/RunProgram.h"

namespace {

using engine::PlayerPrefs;
using testsupport::ExpectInOrder;
using testsupport::ProgramResult;

ProgramResult Runner(std::vector<std::string> args) {
    args.insert(args.begin(), THRONE_RUNNER_PATH);
    return testsupport::RunProgram(std::move(args));
}

// Warning lines other than the ads manager's own traces of its overlay and placements, which a
// debug build writes at warning level whenever the manager is up.
std::string UnexpectedWarnings(const std::string& output) {
    std::string unexpected;
    size_t at = 0;
    while ((at = output.find("[warning] ", at)) != std::string::npos) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        at = end;
        if (line.starts_with("[warning] ----------------------------AdsManager.") ||
            line.starts_with("[warning] IsAdIdPresent:  "))
            continue;
        unexpected += line + "\n";
    }
    return unexpected;
}

// The menu writes what it read of "Completepict0" to "Completepict6" when it opens, one a line.
std::string MenuOpens(const std::string& marks) {
    std::string lines;
    for (const char mark : marks) lines += std::string("[info] ") + mark + "\n";
    return lines;
}

// From the splash to the level screen of the menu: skip the intro, start, leave the character
// screen (each screen change waits 136 frames of the fill bar), then choose a level and play it.
nlohmann::json ToLevel(int level) {
    const std::string button = level <= 3 ? "Levels123/LevelButton" : "Levels456/LevelButton";
    return nlohmann::json::parse(R"([
      {"frame": 2, "click": "Canvas/SkipBtn"},
      {"frame": 5, "click": "Canvas/Screen0/StartBtn"},
      {"frame": 150, "click": "Canvas/Screen2/NextBtn"},
      {"frame": 294, "click": "Canvas/Screen1/Levels123/LevelButton1"},
      {"frame": 295, "click": "Canvas/Screen1/)" +
                                 button + std::to_string(level) + R"("},
      {"frame": 297, "click": "Canvas/Screen1/PlayBtn"}])");
}

// The level's scene loads on frame 433 of such a run. Its bot's goals wait for the level's player
// and play on from there; the goals that end the run once the level is over are left out.
nlohmann::json LevelBot(int level) {
    nlohmann::json goals = engine::JsonFile::Read(std::string(THRONE_SOURCE_DIR) + "/content/scripts/Level " +
                                                  std::to_string(level) + " Win.json")["actions"];
    while (!goals.empty() && (goals.back().contains("quit") || goals.back().contains("wait"))) goals.erase(goals.size() - 1);
    return goals;
}

nlohmann::json Joined(std::vector<nlohmann::json> parts) {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& part : parts)
        for (const auto& item : part) all.push_back(item);
    return all;
}

TEST(ProductRun, EverySceneOfTheBuildListLoadsWithoutErrors) {
    const nlohmann::json names =
        engine::JsonFile::Read(std::string(THRONE_SOURCE_DIR) + "/content/BuildList.json");
    ASSERT_EQ(names,
              nlohmann::json({"Splash", "Loading", "MainMenu", "Level 1", "Level 2", "Level 3",
                              "Level 4", "Level 5", "Level 6", "Ending", "AdTest"}));
    engine::TempDataFolder folder;
    for (size_t i = 0; i < names.size(); i++) {
        const std::string name = names[i].get<std::string>();
        SCOPED_TRACE(name);
        const ProgramResult run = Runner(
            {"--scene", std::to_string(i), "--frames", "10", "--data-dir", folder.Path().string()});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(
            run.output.find("Runner: scene '" + name + "' (build index " + std::to_string(i) + ")"),
            std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("[info] Runner: ran 10 frames\n"), std::string::npos)
            << run.output;
    }
}

TEST(ProductRun, LevelOneIsPlayedFromTheSplashAndTheNextRunFindsTheProgress) {
    engine::TempDataFolder folder;
    datatest::TempFolder scripts;

    // First run, with no --scene: the splash. Level 1 played by its bot, then the rating prompt
    // closed and on to the menu, where level 2 is now open.
    const nlohmann::json level1 = Joined({ToLevel(1), LevelBot(1), nlohmann::json::parse(R"([
        {"click": "Canvas/Screen4/NextBtn"},
        {"until": "Canvas/Screen1/Levels123/LevelButton2"}, {"wait": 0.5},
        {"click": "Canvas/Screen1/Levels123/LevelButton2"}, {"wait": 0.5}, {"quit": true}])")});
    const auto first = scripts.Write("first.json", level1.dump());
    const ProgramResult run1 = Runner({"--frames", "6000", "--script", first.string(), "--data-dir",
                                       folder.Path().string()});
    EXPECT_EQ(run1.exitCode, 0) << run1.output;
    ExpectInOrder(
        run1.output,
        {
            "[info] Runner: scene 'Splash' (build index 0), 6000 frames of 0.02 s",
            "[info] Script, frame 2: click 'Canvas/SkipBtn'",
            MenuOpens("0000000") + "[info] Script, frame 5: click 'Canvas/Screen0/StartBtn'",
            "[info] 3hhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
            "[info] Runner, frame 433: scene 'Level 1' loaded (build index 3)",
            "[info] 100uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu",
            ": click 'Canvas/Screen4/NextBtn'",
            MenuOpens("0100000").substr(0, MenuOpens("0100000").size() - 1),
            ": click 'Canvas/Screen1/Levels123/LevelButton2'",
            "[info] 4hhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
            "[info] Runner: 0 errors",
        });
    EXPECT_EQ(run1.output.find(
                  "Script, frame 294: click 'Canvas/Screen1/Levels123/LevelButton1' ignored"),
              std::string::npos)
        << "level 1 is open on a fresh install";

    // Second run on the same data folder: level 1 is marked and closed, level 2 is open, and the
    // prize of level 1 is still in the balance when level 2 pays its own.
    const nlohmann::json level2 =
        Joined({ToLevel(2), LevelBot(2), nlohmann::json::parse(R"([{"wait": 0.2}, {"quit": true}])")});
    const auto second = scripts.Write("second.json", level2.dump());
    const ProgramResult run2 = Runner({"--frames", "6000", "--script", second.string(), "--data-dir",
                                       folder.Path().string()});
    EXPECT_EQ(run2.exitCode, 0) << run2.output;
    ExpectInOrder(
        run2.output,
        {
            MenuOpens("0100000") + "[info] Script, frame 5: click 'Canvas/Screen0/StartBtn'",
            "[warning] Script, frame 294: click 'Canvas/Screen1/Levels123/LevelButton1' "
            "ignored: the button is not interactable",
            "[info] 4hhhhhhhhhhhhhhhhhhhhhhhhhhhhh",
            "[info] Runner, frame 433: scene 'Level 2' loaded (build index 4)",
            "[info] 250uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu",
            "[info] Runner: 0 errors",
        });

    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
    EXPECT_EQ(PlayerPrefs::GetInt("Completepict1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Completepict2"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Completepict3"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LvlChange"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), 1) << "left in level 2's completion screen";
}

// The main job's tour (scripts/run.sh with no options) must keep reaching the end of level 1.
TEST(ProductRun, TheTourPlaysLevelOneToItsCompletion) {
    engine::TempDataFolder folder;
    const ProgramResult run = Runner({"--frames", "2100", "--script",
                                      std::string(THRONE_SOURCE_DIR) + "/content/scripts/Tour.json",
                                      "--data-dir", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A rewarded video in the menu pays 1000 coins before level 1 pays its 100.
    ExpectInOrder(run.output, {"scene 'Splash' loaded (build index 0)", "scene 'MainMenu' loaded (build index 2)",
                               "[info] The ad was successfully shown.",
                               "[info] 3hhhhhhhhhhhhhhhhhhhhhhhhhhhhh", "scene 'Level 1' loaded (build index 3)",
                               "[info] 1100uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu", "scene 'MainMenu' loaded (build index 2)",
                               "[info] 4hhhhhhhhhhhhhhhhhhhhhhhhhhhhh", "[info] Runner: 0 errors"});
    EXPECT_EQ(UnexpectedWarnings(run.output), "") << run.output;
}

}  // namespace
