// The headless runner as a user starts it: the built program, its options, a script and the
// demo scene of content/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/data/DataProbe.h"
#include "tests/support/OutputLines.h"
#include "tests/support/RunProgram.h"

namespace {

using datatest::TempFolder;
using testsupport::ExpectInOrder;
using testsupport::ProgramResult;
using testsupport::RunProgram;

// Puts the program's path in front, so callers list options only. The list is taken by value, so
// the insert changes a copy and a table of cases can pass its own lists.
ProgramResult Runner(std::vector<std::string> args) {
    args.insert(args.begin(), THRONE_RUNNER_PATH);
    return RunProgram(std::move(args));
}

// Counts every place where part starts, overlaps included, because each search resumes one
// character after the last hit: "aa" is found twice in "aaa". An empty part would match at each
// position and at the end, giving the text's length plus one.
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// Follows one run through held and released buttons, a click and calls with a number and a text.
// The demo scene's components answer by logging, so the log is the evidence that each input
// arrived, and in which order.
TEST(Runner, PlaysTheDemoSceneWithScriptedInputClicksAndCalls) {
    TempFolder folder;
    // The release in frame 5 is what lets frame 7 count as a new press. The second press is never
    // released, so Jump stays held to the end of the run. The two calls share frame 12 and are
    // expected to run in the order of the list: "Castle total 5" comes before "Bell says again".
    const auto script = folder.Write("script.json", R"([
      {"frame": 3, "press": "Jump"},
      {"frame": 5, "release": "Jump"},
      {"frame": 7, "press": "Jump"},
      {"frame": 10, "click": "Canvas/Ring"},
      {"frame": 12, "call": "Castle", "component": "DemoCounter", "operation": "Add", "argument": 5},
      {"frame": 12, "call": "/Castle/Bell", "component": "DemoCounter", "operation": "Say", "argument": "again"}
    ])");
    // Options are given both as --name=value and as two separate words, so both forms are covered.
    // No --dt is passed, which leaves the step at the 0.02 s expected in the first log line.
    const ProgramResult run = Runner({"--scene", "Demo", "--frames", "60", "--script", script.string(), "--data-dir",
                                      folder.Path().string(), "--debug-build=false", "--internet", "false",
                                      "--memory-mb", "2048", "--screen", "800x600", "--dpi", "160"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Build index 11 is the first number after the build list, whose eleven scenes take 0 to 10.
    // The second line repeats the options above, so a value lost in parsing shows up here.
    ExpectInOrder(run.output, {
                                  "[info] Runner: scene 'Demo' (build index 11), 60 frames of 0.02 s",
                                  "[info] Runner: release build, offline, 2048 MB, screen 800x600 at 160 dpi",
                                  "[info] Castle: the gates open",
                                  "[info] Castle watches Castle/Bell",
                                  "[info] Castle: Jump pressed at frame 3",
                                  "[info] Castle: Jump pressed at frame 7",
                                  "[info] Script, frame 10: click 'Canvas/Ring'",
                                  "[info] Bell total 1",
                                  "[info] Script, frame 12: call DemoCounter.Add(5) on 'Castle'",
                                  "[info] Castle total 5",
                                  "[info] Bell says again",
                                  "[info] Castle at frame 50",
                                  "[info] Bell says ding",
                                  "[info] Runner: ran 60 frames",
                                  "[info] Runner: 0 errors",
                              });
    // Jump is held over several frames after each press, so a press reported again while the
    // button is down would push the count above 2.
    EXPECT_EQ(Occurrences(run.output, "Jump pressed"), 2u) << "a press is seen in exactly one frame";
}

// An error does not stop the run: the unknown operation in frame 2 and the click in frame 3 are
// both logged, and the game still reaches its Quit in frame 4. The two errors then turn the exit
// code to 1.
TEST(Runner, ExitsWithOneWhenTheEngineReportedAnError) {
    TempFolder folder;
    const auto script = folder.Write("script.json", R"([
      {"frame": 2, "call": "Castle", "component": "DemoCounter", "operation": "Fly"},
      {"frame": 3, "click": "Castle"},
      {"frame": 4, "call": "Castle", "component": "DemoCounter", "operation": "Quit"}
    ])");
    // With no --frames given, the script's Quit ends the run. The frame that quits is counted,
    // hence "ran 4 frames".
    const ProgramResult run = Runner({"--scene", "Demo", "--script", script.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    ExpectInOrder(run.output, {"[error] Cannot call DemoCounter.Fly(): no such operation",
                               "[error] Script, frame 3: cannot click 'Castle': the object has no Button",
                               "[info] Runner: ran 4 frames, the game quit", "[info] Runner: 2 errors"});
}

// A refused scene exits with 1, like a run with errors, while a bad command line exits with 2.
TEST(Runner, RefusesABadSceneFileBeforeRunningAnyFrame) {
    TempFolder folder;
    const auto scene = folder.Write("Broken.scene.json", R"({"objects": [
      {"name": "Gate", "components": [{"type": "DemoCounter", "fields": {"Greting": "hello"}}]}]})");
    const ProgramResult run = Runner({"--scene", scene.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The message must lead the scene's writer to the spot: file, object, component and field, in
    // that order.
    EXPECT_NE(run.output.find("[error] Scene file refused: '" + scene.string() +
                              "', object 'Gate', component DemoCounter, field 'Greting': unknown field of DemoCounter\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("Runner: ran"), std::string::npos);
    // The field's value must appear nowhere, neither logged by a component that started after all
    // nor quoted in the refusal.
    EXPECT_EQ(run.output.find("hello"), std::string::npos);
}

TEST(Runner, RefusesABadCommandLineWithTheReasonAndTheUsage) {
    TempFolder folder;
    const auto badScript = folder.Write("bad.json", R"([{"frame": 0, "press": "Jump"}])");
    const auto unknownAction = folder.Write("unknown.json", R"([{"frame": 2, "jump": "Jump"}])");
    // Names the touch controls do not have, misspelt as a script writer might.
    const auto mouseX = folder.Write("mousex.json", R"([{"frame": 2, "axis": "MouseX", "value": 1}])");
    const auto vertical = folder.Write("vertical.json", R"([{"frame": 2, "axis": "vertical", "value": 1}])");
    // The first item is valid, so the expected "item 1" shows that items are numbered from 0 and
    // that checking goes on past the first.
    const auto fire = folder.Write("fire.json", R"([{"frame": 2, "press": "Jump"}, {"frame": 3, "release": "Fire"}])");
    const auto key = folder.Write("key.json", R"([{"frame": 2, "pressKey": 9999}])");
    // The argument is 2^40, too large for a 32-bit integer.
    const auto outOfRange = folder.Write("range.json", R"([{"frame": 1, "call": "A", "component": "B", "operation": "C", "argument": 1099511627776}])");
    // This is 2^32 + 27: cut down to 32 bits it would turn into key 27, so the size has to be
    // checked before the number is narrowed.
    const auto keyBeyondAnInt = folder.Write("keybig.json", R"([{"frame": 1, "press": "Jump"}, {"frame": 1, "pressKey": 4294967323}])");
    // 1e400 is beyond the largest double, about 1.8e308, so parsing itself fails. The expected
    // column 12 is where the number starts, counted from 1.
    const auto hugeNumber = folder.Write("huge.json", R"([{"frame": 1e400, "press": "Jump"}])");
    const auto awayForEver = folder.Write("away.json", R"([{"awayFrom": ["King0"]}])");
    const auto awayFromOne = folder.Write("awayone.json", R"([{"awayFrom": "King0", "for": 5}])");
    // The message is only a part of the expected output, so cases whose text follows a temporary
    // path can leave the path out. For --dt, 0, inf and nan fail as not positive numbers, while
    // 1e30 and 1e-30 pass that test and fail the range of 0.0001 to 10.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--frames", "ten"}, "throne_runner: --frames expects a whole number of at least 0, not 'ten'"},
        {{"--dt=0"}, "throne_runner: --dt expects a positive number, not '0'"},
        {{"--screen", "800"}, "throne_runner: --screen expects WIDTHxHEIGHT, not '800'"},
        {{"--internet", "yes"}, "throne_runner: --internet expects true or false, not 'yes'"},
        {{"--fast"}, "throne_runner: unknown option --fast"},
        {{"--frames"}, "throne_runner: --frames needs a value"},
        {{"--dt", "inf"}, "throne_runner: --dt expects a positive number, not 'inf'"},
        {{"--dt", "nan"}, "throne_runner: --dt expects a positive number, not 'nan'"},
        {{"--dt", "1e30"}, "throne_runner: --dt expects seconds from 0.0001 to 10, not '1e30'"},
        {{"--dt=1e-30"}, "throne_runner: --dt expects seconds from 0.0001 to 10, not '1e-30'"},
        {{"--dpi", "inf"}, "throne_runner: --dpi expects a positive number, not 'inf'"},
        {{"--script", hugeNumber.string()}, "malformed JSON at line 1, column 12: number overflow parsing '1e400'"},
        {{"--ads", hugeNumber.string()}, "throne_runner: --ads: '" + hugeNumber.string() + "': malformed JSON at line 1"},
        {{"--fast", "1"}, "throne_runner: unknown option --fast"},
        {{"--scene", "Nowhere"}, "throne_runner: --scene: no scene file 'Nowhere'"},
        {{"--script", (folder.Path() / "none.json").string()}, "cannot be read"},
        {{"--script", badScript.string()}, "item 0: expected \"frame\" as a frame number from 1"},
        {{"--script", outOfRange.string()}, "item 0: the argument 1099511627776 is out of range"},
        {{"--script", keyBeyondAnInt.string()}, "item 1: \"pressKey\" must be an integer"},
        {{"--script", unknownAction.string()}, "item 0: needs one of axis, press, release"},
        {{"--script", mouseX.string()}, "item 0: unknown axis \"MouseX\""},
        {{"--script", vertical.string()}, "item 0: unknown axis \"vertical\""},
        {{"--script", fire.string()}, "item 1: unknown button \"Fire\""},
        {{"--script", key.string()}, "item 0: unknown key code 9999"},
        {{"--script", awayForEver.string()}, "item 0: an awayFrom needs \"for\" (seconds)"},
        {{"--script", awayFromOne.string()}, "item 0: expected \"awayFrom\" as a list of object names"},
        {{"--report", ""}, "throne_runner: --report needs a file"},
    };
    for (const auto& c : cases) {
        // The trace names only the option, which many cases share; the output printed with a
        // failure tells them apart.
        SCOPED_TRACE(c.args.front());
        const ProgramResult run = Runner(c.args);
        // Exit code 2 is kept for a bad command line or script.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: throne_runner"), std::string::npos);
        EXPECT_EQ(run.output.find("Runner: ran"), std::string::npos);
    }
}

}  // namespace
