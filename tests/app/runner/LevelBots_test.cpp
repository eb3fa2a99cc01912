// The six levels as bots play them: the built runner on each level scene with the scripts of
// content/scripts/ (real input only: the walk and look axes and the buttons on screen), judged by
// the run's --report summary. One CTest test a run, so that they run side by side.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "tests/app/runner/LevelRun.h"

namespace {

using leveltest::BotRun;
using leveltest::kContent;
using leveltest::kPrize;

// Plays level n with the script "Level n KIND.json"; `scene` replaces the level's scene file (a
// copy with other settings).
BotRun PlayLevel(int n, const std::string& kind, const engine::TempDataFolder& data, const std::string& scene = "") {
    return leveltest::RunScript(scene.empty() ? "Level " + std::to_string(n) : scene,
                                kContent + "/scripts/Level " + std::to_string(n) + " " + kind + ".json", data);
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
    const BotRun run = PlayLevel(GetParam(), "Win", data);
    ExpectWon(run, GetParam());
    // The report shows the button a person would click next ("Next", "The end"), where the runner's 1080x1920 screen draws
    // it, and where the view stands.
    const nlohmann::json* next = nullptr;
    for (const auto& b : run.report["buttons"])
        if (b["path"].get<std::string>().starts_with("Canvas/Screen4/") && !b["text"].get<std::string>().empty()) next = &b;
    ASSERT_TRUE(next) << run.report["buttons"].dump(1);
    const auto& r = (*next)["rect"];
    EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] >= 44 && r[0].get<float>() + r[2].get<float>() <= 1080 &&
                r[1].get<float>() + r[3].get<float>() <= 1920)
        << r.dump();
    EXPECT_TRUE((*next)["interactable"].get<bool>());
    EXPECT_EQ(run.report["camera"]["position"].size(), 3u);
    EXPECT_NEAR(glm::length(glm::vec3(run.report["camera"]["forward"][0], run.report["camera"]["forward"][1],
                                      run.report["camera"]["forward"][2])), 1.0f, 1e-3f);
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

// Pacing. From the start, the level's dangers (its king, skeletons, knight) are far enough that
// neither standing still nor walking away from them for 5 s loses it, or gets the player caught
// (the in-play screen goes at once); the winning bot never waits more than 8 s in a row for
// something to happen (its waits: the goals that wait for an object to show or hide, and plain
// waits; back-to-back waits count as one, up to the end screen); and each level needs a larger
// share of its countdown than the one before.
TEST(LevelPacing, FirstDangersAreFarWaitsShortAndLevelsHarderInOrder) {
    double lastShare = 0;
    for (int n = 1; n <= 6; n++) {
        SCOPED_TRACE("Level " + std::to_string(n));
        for (const char* goal : {R"({"wait": 5})",
                                 R"({"awayFrom": ["King0", "King1", "King2", "King3", "King4", "Enemies", "Knight"], "for": 5})"}) {
            SCOPED_TRACE(goal);
            engine::TempDataFolder data;
            datatest::TempFolder folder;
            const auto script = folder.Write("start.json", std::string(R"({"actions": [{"until": "trollerdyFPSController"}, )") +
                                                               goal + R"(, {"quit": true}]})");
            const BotRun run = leveltest::RunScript("Level " + std::to_string(n), script.string(), data);
            EXPECT_EQ(run.Count("failed:"), 0) << run.output;
            EXPECT_TRUE(run.Shows("Canvas/Screen1")) << "caught: " << run.report.dump(1);
            EXPECT_EQ(run.report["errors"], 0) << run.output;
        }
        engine::TempDataFolder data;
        const BotRun won = PlayLevel(n, "Win", data);
        std::vector<double> waits;
        double waiting = 0;
        for (size_t at = 0; (at = won.output.find("Script, frame ", at)) != std::string::npos; at++) {
            const std::string line = won.output.substr(at, won.output.find('\n', at) - at);
            const size_t what = line.find(": ") + 2;
            if (line.compare(what, 6, "until ") != 0 && line.compare(what, 5, "wait ") != 0) {
                // Something done (a walk, a look, a click) ends the wait before it.
                if (waiting > 0) waits.push_back(waiting);
                waiting = 0;
                continue;
            }
            const size_t open = line.rfind(" (");
            waiting += std::stod(line.substr(open + 2));
            if (line.find("Screen4' is shown") != std::string::npos || line.find("Screen6' is shown") != std::string::npos)
                break;
        }
        waits.push_back(waiting);
        for (double w : waits) EXPECT_LE(w, 8.0) << won.output;
        const nlohmann::json scene = engine::JsonFile::Read(kContent + "/Level " + std::to_string(n) + ".scene.json");
        double countdown = 0;
        for (const auto& c : scene["objects"][0]["components"])
            if (c["type"] == "PlayerPosition") countdown = c["fields"]["totaltimeRemaining"].get<double>();
        const double share = won.report["frame"].get<double>() * 0.02 / countdown;
        EXPECT_GT(share, lastShare) << "the winning bot needs " << share * 100 << " % of the countdown";
        lastShare = share;
    }
}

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
