// Ways players broke the levels, each played again by the built runner with real input only (the
// walk and look axes and the buttons on screen, through goal-seeking scripts), judged by what a
// player would see: the report's screens, labels and where things stand, and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tests/app/runner/LevelRun.h"

namespace {

using leveltest::BotRun;
using leveltest::kPrize;

// Plays the level with these goals (a JSON list, without its brackets); a quit is added at the end.
// With `edit` the level is played on a copy of its scene that the edit changed.
using SceneEdit = std::function<void(nlohmann::json& objects)>;
BotRun Play(int level, const std::string& goals, const SceneEdit& edit = {}) {
    engine::TempDataFolder data;
    datatest::TempFolder folder;
    const auto script = folder.Write("goals.json", R"({"actions": [{"until": "trollerdyFPSController"}, )" + goals +
                                                       R"(, {"wait": 0.2}, {"quit": true}]})");
    const std::string name = "Level " + std::to_string(level);
    if (!edit) return leveltest::RunScript(name, script.string(), data);
    nlohmann::json scene = engine::JsonFile::Read(leveltest::kContent + "/" + name + ".scene.json");
    edit(scene["objects"]);
    const auto file = folder.Write(name + ".scene.json", scene.dump());
    return leveltest::RunScript(file.string(), script.string(), data);
}

// The kings do not walk (to try a level's walls where a king would be in the way).
void KingsStill(nlohmann::json& objects) {
    for (auto& object : objects) {
        if (!object.contains("components")) continue;
        auto& components = object["components"];
        const bool isKing = std::any_of(components.begin(), components.end(), [](const auto& c) { return c["type"] == "King"; });
        for (auto& agent : components)
            if (isKing && agent["type"] == "NavMeshAgent") agent["fields"]["speed"] = 0;
    }
}

bool Lost(const BotRun& run) { return run.Shows("Canvas/Screen3") || run.Shows("Canvas/Screen5"); }

constexpr const char* kTakeTheSkull = R"({"walkTo": [4, 8]}, {"walkTo": [15.6, 8]}, {"face": "Skull"},
    {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"})";

// Carried against the armoury's north wall and dropped there, the skull stays in the armoury (it
// was held 1.2 m ahead, beyond the wall, and fell outside).
TEST(LevelFaults, Level1TheSkullCarriedAgainstAWallIsDroppedInsideTheRoom) {
    const BotRun run = Play(1, std::string(kTakeTheSkull) + R"(, {"walkTo": [9, 12]},
        {"walkTo": [9, 17], "for": 1}, {"click": "Canvas/Screen1/DropBtn"}, {"wait": 1.5})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json skull = run.Body("Skull");
    ASSERT_TRUE(skull.is_array()) << run.report.dump(1);
    EXPECT_LT(skull[2].get<float>(), 13.75f) << "inside the armoury's north wall (z 14): " << skull;
    EXPECT_GT(skull[1].get<float>(), 0.0f) << "on its floor: " << skull;
}

// Pressing W at once walks into the armoury, not into the king.
TEST(LevelFaults, Level1WalkingStraightOnFromTheStartIsSafe) {
    const BotRun run = Play(1, R"({"frame": 2, "axis": "Vertical", "value": 1}, {"frame": 150, "axis": "Vertical", "value": 0},
        {"wait": 5})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Lost(run)) << run.output;
    EXPECT_EQ(run.Count("failed:"), 0);
}

// Should a floor ever be missing (here the armoury's, taken out of a copy), the player who walks
// off the edge and falls is put back where he last stood, at the door, and plays on.
TEST(LevelFaults, Level1APlayerWhoFallsOffTheFloorIsPutBackWhereHeStood) {
    const BotRun run = Play(1, R"({"walkTo": [4, 8]}, {"walkTo": [12, 8], "for": 1.5}, {"wait": 3})", [](nlohmann::json& objects) {
        const auto armoury = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o["name"] == "Floor2"; });
        ASSERT_NE(armoury, objects.end());
        objects.erase(armoury);
    });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Count("The player fell off the level at (1"), 1) << run.output;
    const nlohmann::json player = run.Body("trollerdyFPSController");
    ASSERT_TRUE(player.is_array()) << run.report.dump(1);
    EXPECT_GT(player[1].get<float>(), 0.5f) << "on the hall's floor: " << player;
    EXPECT_NEAR(player[0].get<float>(), 6, 0.6f) << "at the armoury's door: " << player;
    EXPECT_TRUE(run.Shows("Canvas/Screen1"));
    EXPECT_FALSE(Lost(run));
}

// Walking into the floating key at full speed leaves it where it was, to be taken (it flew off
// over the walls). The king stays put: the detour would let him catch the player.
TEST(LevelFaults, Level4TheKeyBumpedIntoStaysToBeTaken) {
    const BotRun run = Play(4, R"({"walkTo": [-3, 2]}, {"walkTo": [-3, 9], "for": 1.2}, {"walkTo": [-3, 4]},
        {"walkTo": [-3, 5.6]}, {"face": "Key2"}, {"until": "Canvas/Screen1/PickBtn", "timeout": 3},
        {"click": "Canvas/Screen1/PickBtn"}, {"until": "Key2", "shown": false, "timeout": 1},
        {"walkTo": [3, 11]}, {"walkTo": [8, 11]})", KingsStill);
    // Taken: it opened the throne room's door, and the player walked in.
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// At the west wing's north-east corner (where a gap once led off the floor) the walls hold (the
// king, who starts there, stays put).
TEST(LevelFaults, Level4TheWestWingsCornerHasNoWayOffTheFloor) {
    const BotRun run = Play(4, R"({"walkTo": [-3, 15]}, {"walkTo": [-7, 15]}, {"walkTo": [-7.5, 20.5]},
        {"walkTo": [-3, 21], "for": 1.5}, {"walkTo": [-3, 30], "for": 1.5})", KingsStill);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json player = run.Body("trollerdyFPSController");
    ASSERT_TRUE(player.is_array()) << run.report.dump(1);
    EXPECT_GT(player[1].get<float>(), 0.5f) << "still on the floor: " << player;
    EXPECT_LT(player[0].get<float>(), -6) << "in the west wing: " << player;
    EXPECT_LT(player[2].get<float>(), 22) << player;
}

// Standing beside a soldier does not keep the king away: he comes and catches the player.
TEST(LevelFaults, Level4TheKingReachesAPlayerBesideASoldier) {
    const BotRun run = Play(4, R"({"walkTo": [-3, 5.6]}, {"face": "Key2"}, {"until": "Canvas/Screen1/PickBtn", "timeout": 3},
        {"click": "Canvas/Screen1/PickBtn"}, {"walkTo": [3, 11]}, {"walkTo": [7.2, 11]}, {"walkTo": [14.2, 14.8]},
        {"until": "Canvas/Screen5", "timeout": 40})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.Shows("Canvas/Screen5")) << run.output;
}

constexpr const char* kIntoTheThroneRoom = R"({"walkTo": [-3, 5.6]}, {"face": "Key2"},
    {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"}, {"walkTo": [3, 11]},
    {"walkTo": [7.2, 11]})";
// Rung in passing, then on into the far corner, out of the king's way to the bell.
constexpr const char* kRing = R"({"walkTo": [9.8, 7]}, {"face": "bell"}, {"until": "Canvas/Screen1/PickBtn", "timeout": 3},
    {"click": "Canvas/Screen1/PickBtn"}, {"walkTo": [15, 6.2]})";
constexpr const char* kSpike = R"({"face": "Throne/Thone2"}, {"until": "Canvas/Screen1/SpikeBtn", "timeout": 3},
    {"click": "Canvas/Screen1/SpikeBtn"})";

// The bell is not the win: it calls the king away, and once he has given up at it (and sat down
// beside it) its hint goes. The win comes when he has fallen on his spiked throne, and is paid,
// whether the spikes went on his seat while he sat or before the bell rang.
TEST(LevelFaults, Level4IsWonWhenTheKingFallsNotWhenTheBellRings) {
    const std::string rang = std::string(kIntoTheThroneRoom) + ", " + kRing;
    const BotRun rung = Play(4, rang + R"(, {"until": "Canvas/Screen1/KingHint3", "shown": false, "timeout": 10},
        {"wait": 4})");
    EXPECT_EQ(rung.exitCode, 0) << rung.output;
    EXPECT_FALSE(rung.Shows("Canvas/Screen4")) << rung.output;
    EXPECT_EQ(rung.Pref("Currency"), 0);
    EXPECT_TRUE(rung.Shows("Canvas/Screen1"));
    EXPECT_FALSE(rung.ShowsLabel("The king goes to the bell: keep away")) << rung.report.dump(1);
    const nlohmann::json king = rung.Body("King0");
    ASSERT_TRUE(king.is_array()) << rung.report.dump(1);
    EXPECT_NEAR(king[0].get<float>(), 13, 0.1f) << "seated on his throne: " << king;
    EXPECT_NEAR(king[2].get<float>(), 11, 0.1f) << king;

    const struct {
        const char* name;
        std::string goals;
    } orders[] = {
        {"spiked while he sits", rang + R"(, {"until": "Canvas/Screen1/KingHint3", "shown": false, "timeout": 10},
            {"walkTo": [13.8, 8.3]}, )" + kSpike},
        {"spiked before the bell", std::string(kIntoTheThroneRoom) + R"(, {"walkTo": [11.8, 9]}, )" + kSpike + ", " + kRing},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        const BotRun won = Play(4, order.goals + R"(, {"until": "Canvas/Screen4", "timeout": 20})");
        EXPECT_EQ(won.exitCode, 0) << won.output;
        EXPECT_TRUE(won.Shows("Canvas/Screen4")) << won.output;
        EXPECT_EQ(won.Pref("Currency"), kPrize[4]);
        EXPECT_EQ(won.Count("failed:"), 0);
    }
}

// Seen after the key, the bridge gate lifts out of the way: the corridor beyond it can be walked.
TEST(LevelFaults, Level2TheBridgeGateLiftsWhenItOpens) {
    const BotRun run = Play(2, R"({"walkTo": [-4.5, 9]}, {"walkTo": [-8, 9]}, {"face": "Key"},
        {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"}, {"walkTo": [-5, 9.5]},
        {"walkTo": [-3, 11]}, {"until": "Portcullis/FireTrap", "shown": false, "timeout": 20}, {"walkTo": [-4.5, 14]},
        {"walkTo": [-4, 20]}, {"walkTo": [0, 22.5]}, {"walkTo": [0, 25.8], "within": 0.3},
        {"face": "BridgeGate", "until": "Canvas/Screen6"})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Named "BridgeDoor" once the key is taken.
    const nlohmann::json gate = run.Body("BridgeDoor");
    ASSERT_TRUE(gate.is_array()) << run.report.dump(1);
    EXPECT_GT(gate[1].get<float>(), 3.5f) << "lifted from 1.5 m by 2.6 m: " << gate;
}

// The red room: standing still, the king walks past the cube; lured over it from inside the room,
// he is shut in and the player is not (he leaves through the knight's hall door); the hint to lure
// him goes; opening the cage wins nothing until the player walks out; the win pays and leads to
// the ending only.
TEST(LevelFaults, Level6StandingStillTheKingDoesNotTripTheCubeByHimself) {
    const BotRun run = Play(6, R"({"until": "Canvas/Screen5", "timeout": 40})");
    EXPECT_TRUE(run.Shows("Canvas/Screen5")) << run.output;
    EXPECT_EQ(run.Count("DoorClosed"), 0) << "the doors moved: the king trod on the cube";
}

constexpr const char* kLureAndLeave = R"({"walkTo": [0, 9.5]}, {"walkTo": [-4.1, 10.5]},
    {"until": "RedRoomCube", "shown": false, "timeout": 15}, {"walkTo": [3.5, 9.5]}, {"walkTo": [7, 9]},
    {"walkTo": [8, 5]}, {"walkTo": [13, 5]}, {"walkTo": [15, 10.7], "within": 0.3}, {"face": "CageDoor"},
    {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"})";

TEST(LevelFaults, Level6OpeningTheCageIsNotTheWinTheWayOutIs) {
    const BotRun opened = Play(6, std::string(kLureAndLeave) + R"(, {"wait": 4})");
    EXPECT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.Count("DoorClosed"), 1) << "written once, when the doors start";
    EXPECT_FALSE(opened.ShowsLabel("Lure the king onto the red cube")) << opened.report.dump(1);
    EXPECT_FALSE(opened.Shows("Canvas/Screen4"));
    EXPECT_EQ(opened.Pref("Currency"), 0);
    const nlohmann::json cage = opened.Body("CageDoor");
    ASSERT_TRUE(cage.is_array()) << opened.report.dump(1);
    // Hung at its west edge (x 13), it swings into the cell: its middle leaves the doorway (z 13).
    EXPECT_GT(cage[2].get<float>(), 14.5f) << "swung open from (15, 13): " << cage;
    EXPECT_LT(cage[0].get<float>(), 13.5f) << "swung open from (15, 13): " << cage;

    const BotRun won = Play(6, std::string(kLureAndLeave) + R"(, {"walkTo": [15, 16.5]}, {"until": "Canvas/Screen4", "timeout": 5})");
    EXPECT_EQ(won.exitCode, 0) << won.output;
    EXPECT_EQ(won.Pref("Currency"), kPrize[6]);
    EXPECT_EQ(won.Pref("Completepict6"), 1);
    EXPECT_TRUE(won.ShowsLabel("The end"));
    EXPECT_FALSE(won.ShowsLabel("Next")) << "one way on from the last level";
}

// Level 5: the player starts facing the door button; the knight stands between the throne hall's
// door and the lamp's rope; the rope brings the lamp down onto the king, and it rests on his seat's
// cushion (not half inside it);
// the doors' start is written once.
TEST(LevelFaults, Level5StartsFacingTheButtonAndWalkingStraightOnReachesIt) {
    const BotRun run = Play(5, R"({"frame": 2, "axis": "Vertical", "value": 1}, {"frame": 30, "axis": "Vertical", "value": 0},
        {"until": "Canvas/Screen1/PickBtn", "timeout": 1.5})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

constexpr const char* kOpenTheHall = R"({"walkTo": [-2.5, 5]}, {"face": "Button"},
    {"until": "Canvas/Screen1/PickBtn", "timeout": 3}, {"click": "Canvas/Screen1/PickBtn"}, {"walkTo": [0, 8.5]},
    {"walkTo": [0, 12]})";

TEST(LevelFaults, Level5TheKnightStandsOnTheStraightWayToTheRope) {
    const BotRun run = Play(5, std::string(kOpenTheHall) + R"(, {"walkTo": [-5.6, 16.2], "until": "Canvas/Screen5"})");
    EXPECT_TRUE(run.Shows("Canvas/Screen5")) << run.output;
}

TEST(LevelFaults, Level5TheLampFallsOntoTheKingAndStaysOnHisSeat) {
    const BotRun run = Play(5, std::string(kOpenTheHall) + R"(, {"walkTo": [-1.5, 17.5]}, {"walkTo": [-5.6, 17]},
        {"until": "Canvas/Screen4", "timeout": 10})");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Pref("Currency"), kPrize[5]);
    EXPECT_EQ(run.Count("DoorClosed"), 1);
    const nlohmann::json lamp = run.Body("Fanoos");
    ASSERT_TRUE(lamp.is_array()) << run.report.dump(1);
    // The ball that keeps it up is 0.28 m across the middle; the cushion's top is 0.5 m high.
    EXPECT_NEAR(lamp[1].get<float>(), 0.78f, 0.05f) << "on the cushion, not in it or through the floor: " << lamp;
    EXPECT_NEAR(lamp[0].get<float>(), 0, 0.6f) << lamp;
    EXPECT_NEAR(lamp[2].get<float>(), 23, 0.6f) << lamp;
}

}  // namespace
