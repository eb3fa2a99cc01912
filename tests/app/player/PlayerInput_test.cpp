// The product played through the desktop player's own input handlers (--input: keys, mouse motion
// and clicks as the window gives them), under a display (scripts/test-player.sh runs these under
// xvfb-run; without one they are skipped). A click lands only where the cursor is free, so these
// also check that every screen that takes clicks frees it.
#ifdef THRONE_PLAYER_PATH

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

namespace {

// What one run of the player leaves behind. The report stays a null JSON value when no report file
// could be opened, and the queries below need the "screens" and "labels" lists in it.
struct Played {
    nlohmann::json report;
    std::string log;

    std::vector<std::string> Screens() const {
        std::vector<std::string> shown;
        for (const auto& s : report["screens"]) {
            const std::string path = s.get<std::string>();
            // A match at position 0 only, so this is a prefix test: other paths in the list are
            // dropped, and the tests can compare the result with a list of exactly one screen.
            if (path.rfind("Canvas/Screen", 0) == 0) shown.push_back(path);
        }
        return shown;
    }
    bool Shows(const std::string& label) const {
        for (const auto& l : report["labels"])
            if (l.get<std::string>() == label) return true;
        return false;
    }
    // Counts occurrences of the text, not lines of the log: two on one line count as two, and the
    // text may be just part of a line.
    int Count(const std::string& line) const {
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) n++;
        return n;
    }
};

struct PlayerInput : ::testing::Test {
    engine::TempDataFolder folder;
    // Numbers the runs of one test, so that each has its own input, report and data folder and
    // finds nothing saved by the run before.
    int runs = 0;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // Skipping in SetUp keeps the test's body from running at all. An empty DISPLAY counts as
        // none.
        if (!display || !*display) GTEST_SKIP() << "no display; scripts/test-player.sh runs these under xvfb-run";
    }

    // Starts the player anew each time and waits for it to end. A test looks at a later moment by
    // playing the same input again for more frames, not by carrying on an earlier run. A bad exit
    // code is noted as a failure, but the report is still read.
    Played Play(const std::string& scene, int frames, const std::string& input, std::vector<std::string> extra = {}) {
        const std::string name = "run" + std::to_string(++runs);
        const std::filesystem::path inputFile = folder.Path() / (name + ".input.json");
        const std::filesystem::path reportFile = folder.Path() / (name + ".report.json");
        // The stream is a temporary, closed at the end of this statement, so the input is wholly
        // written before the player starts.
        std::ofstream(inputFile) << input;
        std::vector<std::string> command = {THRONE_PLAYER_PATH, "--hidden", "--frames", std::to_string(frames),
                                            "--scene", scene, "--data-dir", (folder.Path() / name).string(),
                                            "--screen", "1280x720", "--input", inputFile.string(),
                                            "--report", reportFile.string()};
        command.insert(command.end(), extra.begin(), extra.end());
        const testsupport::ProgramResult run = testsupport::RunProgram(command);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        Played played;
        played.log = run.output;
        std::ifstream in(reportFile);
        if (!in) {
            ADD_FAILURE() << "no report\n" << run.output;
            return played;
        }
        played.report = nlohmann::json::parse(in);
        return played;
    }
};

// Level 1 from its start, facing the armoury: W to the skull (E there), a half turn, W to the
// middle of the armoury (E there), S back; the king, coming in, walks into the dropped skull.
std::string SkullWalk(int lastFrame) {
    std::string items;
    // Leaves out what comes after lastFrame, so a shorter walk is the beginning of the longer one:
    // SkullWalk(170) keeps the items at frames 40, 155 and 160 and stops before the turn. The
    // comma goes in only once there is an item before it, which keeps the list valid JSON.
    auto add = [&](int frame, const std::string& what) {
        if (frame <= lastFrame) items += (items.empty() ? "" : ",") + std::string("{\"frame\": ") + std::to_string(frame) + ", " + what + "}";
    };
    add(40, "\"key\": \"W\", \"action\": \"press\"");
    add(155, "\"key\": \"W\", \"action\": \"release\"");
    add(160, "\"key\": \"E\"");
    // 18 frames of 50 pixels are 900 pixels, at 0.2 degrees each the 180 degrees of the half turn.
    for (int f = 171; f < 189; f++) add(f, "\"move\": [50, 0]");
    add(195, "\"key\": \"W\", \"action\": \"press\"");
    add(225, "\"key\": \"W\", \"action\": \"release\"");
    add(230, "\"key\": \"E\"");
    add(240, "\"key\": \"S\", \"action\": \"press\"");
    add(300, "\"key\": \"S\", \"action\": \"release\"");
    return "[" + items + "]";
}

TEST_F(PlayerInput, EscPausesAndResumesAndTheirButtonsAreClicked) {
    const std::string mouse = R"([{"frame": 30, "key": "Escape"}, {"frame": 40, "click": "Canvas/Screen2/ResumeBtn"},
                                  {"frame": 60, "key": "Escape"}, {"frame": 70, "key": "Escape"}])";
    const std::string touch = R"([{"frame": 30, "click": "Canvas/Screen1/PauseBtn"},
                                  {"frame": 40, "click": "Canvas/Screen2/ResumeBtn"}])";
    struct Case {
        // Only the name shown when a case fails; the events played are chosen by touch below.
        const char* input;
        // Cuts the shared script between two events: 35 lies after the Escape at 30 and before the
        // click at 40, so each case sees the state its last event left.
        int frames;
        bool touch;
        const char* screen;
        double timeScale;
    };
    const Case cases[] = {
        {"Esc pauses", 35, false, "Canvas/Screen2", 0},
        {"Resume clicked with the mouse", 45, false, "Canvas/Screen1", 1},
        {"Esc again pauses", 65, false, "Canvas/Screen2", 0},
        {"and Esc resumes", 75, false, "Canvas/Screen1", 1},
        {"Pause touched", 35, true, "Canvas/Screen2", 0},
        {"Resume touched", 45, true, "Canvas/Screen1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const Played p = Play("Level 1", c.frames, c.touch ? touch : mouse, c.touch ? std::vector<std::string>{"--touch"} : std::vector<std::string>{});
        EXPECT_EQ(p.Screens(), std::vector<std::string>{c.screen});
        EXPECT_EQ(p.report["timeScale"].get<double>(), c.timeScale);
        EXPECT_EQ(p.Count("no button"), 0) << p.log;
    }
}

TEST_F(PlayerInput, CaughtByTheKingThenRestartClickedPlaysTheLevelAgain) {
    const Played caught = Play("Level 1", 800, "[]");
    EXPECT_EQ(caught.Screens(), std::vector<std::string>{"Canvas/Screen5"});
    EXPECT_TRUE(caught.Shows("Caught by the king!"));
    EXPECT_EQ(caught.report["timeScale"].get<double>(), 0);
    EXPECT_EQ(caught.Count("failed: caught by the king"), 1);

    // The run above shows the failure screen up by frame 800, so the button is there to click; the
    // 150 frames after it are for the level to load and play.
    const Played again = Play("Level 1", 950, R"([{"frame": 800, "click": "Canvas/Screen5/RestartBtn"}])");
    // Once at the start and once for the restart.
    EXPECT_EQ(again.Count("scene 'Level 1' loaded"), 2) << again.log;
    EXPECT_EQ(again.Screens(), std::vector<std::string>{"Canvas/Screen1"});
    EXPECT_EQ(again.report["timeScale"].get<double>(), 1);
}

TEST_F(PlayerInput, EPicksUpAndDropsTheSkullAndTheKingFallsForIt) {
    // Ten frames after the E at 160, before the turn begins.
    const Played carrying = Play("Level 1", 170, SkullWalk(170));
    EXPECT_TRUE(carrying.Shows("Drop the skull")) << carrying.report.dump();

    // Five frames after the second E at 230, before S is pressed at 240, so the player still
    // stands where the skull was dropped.
    const Played dropped = Play("Level 1", 235, SkullWalk(235));
    EXPECT_FALSE(dropped.Shows("Drop the skull")) << dropped.report.dump();
    EXPECT_FALSE(dropped.Shows("Pick up the skull")) << "offered while looking away from it";

    const Played won = Play("Level 1", 1400, SkullWalk(1400));
    EXPECT_EQ(won.Screens(), std::vector<std::string>{"Canvas/Screen6"});
    // The run's data folder is its own, so this sum cannot come from an earlier run's prefs.
    EXPECT_EQ(won.report["prefs"]["Currency"], 100);
    EXPECT_EQ(won.Count("failed"), 0);
}

TEST_F(PlayerInput, ATimeOutSaysTimesUpOnceAndNothingAfterIt) {
    // Level 5's king stays on his throne: 100 s of frames of 0.1 s run the countdown out.
    const Played p = Play("Level 5", 1000, "[]", {"--dt", "0.1"});
    EXPECT_EQ(p.Screens(), std::vector<std::string>{"Canvas/Screen5"});
    EXPECT_TRUE(p.Shows("Time's up!"));
    EXPECT_FALSE(p.Shows("You were caught"));
    // The bare "failed:" matches whatever reason follows it, so a second failure of another kind
    // would be counted too.
    EXPECT_EQ(p.Count("failed:"), 1) << p.log;
    EXPECT_EQ(p.report["timeScale"].get<double>(), 0);
}

TEST_F(PlayerInput, ASkeletonsCatchSaysWhyAndNothingElseFails) {
    // Level 3: a little to the left from the start (a mouse pixel turns 0.2 degrees), ahead into
    // the gallery's first skeleton.
    const std::string walk = R"({"frame": 5, "move": [-50, 0]}, {"frame": 6, "move": [-17, 0]},
                                {"frame": 10, "key": "W", "action": "press"})";
    // The two moves make 67 pixels, about 13.4 degrees to the left. W is never released, so the
    // walk goes on until something ends it. The walk is kept without its brackets so that the
    // second run can add a click to it.
    const Played p = Play("Level 3", 700, "[" + walk + "]");
    EXPECT_EQ(p.Screens(), std::vector<std::string>{"Canvas/Screen3"});
    EXPECT_TRUE(p.Shows("Caught by a skeleton!"));
    EXPECT_EQ(p.Count("failed:"), 1) << p.log;
    // Its buttons take the free cursor.
    const Played menu = Play("Level 3", 850, "[" + walk + R"(, {"frame": 700, "click": "Canvas/Screen3/MenuBtn"}])");
    // The click comes at frame 700, by which the run above shows the screen up, and 150 frames are
    // left for the menu to load.
    EXPECT_EQ(menu.report["scene"], "MainMenu");
}

}  // namespace

#endif
