// Scripted calls run inside the frame's walk of the engine's systems: whatever they use for the
// first time must not disturb that walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/data/DataProbe.h"
#include "tests/support/OutputLines.h"
#include "tests/support/RunProgram.h"

namespace {

TEST(RunnerFrame, ScriptedBannerRequestsInALevelRunTheirFrames) {
    datatest::TempFolder folder;
    // The level's banner request reaches the ad service, created with the engine.
    const auto script = folder.Write("script.json", R"([
      {"frame": 3, "call": "trollerdyFPSController", "component": "PlayerPosition", "operation": "RectangleAD"},
      {"frame": 4, "call": "trollerdyFPSController", "component": "PlayerPosition", "operation": "RectangleAD"}
    ])");
    const testsupport::ProgramResult run = testsupport::RunProgram(
        {THRONE_RUNNER_PATH, "--scene", "3", "--frames", "8", "--script", script.string(), "--data-dir",
         (folder.Path() / "data").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    testsupport::ExpectInOrder(run.output, {"[info] Script, frame 3: call PlayerPosition.RectangleAD() on 'trollerdyFPSController'",
                                            "[info] Script, frame 4: call PlayerPosition.RectangleAD() on 'trollerdyFPSController'",
                                            "[info] Runner: ran 8 frames", "[info] Runner: 0 errors"});
}

}  // namespace
