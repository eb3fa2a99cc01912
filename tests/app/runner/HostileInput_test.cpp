// The runner given files that are not what they claim to be: none of them hangs it, reads without
// end or reaches outside the content folder. Each is refused with the reason and its exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>  // Required for: mkfifo()

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/data/DataProbe.h"
#include "tests/support/RunProgram.h"

namespace {

using datatest::TempFolder;
using testsupport::ProgramResult;
using testsupport::RunProgram;

// The smallest scene these cases need: one object without components. The build lists start with
// it, so the entry beside it or its own text is what gets refused.
constexpr const char* kEmptyScene = R"({"name": "S", "objects": [{"name": "Marker"}]})";

TEST(HostileInput, FilesThatAreNotRegularOrTooLargeOrOutsideTheContentAreRefused) {
    TempFolder folder;
    // Opening a pipe for reading blocks until something writes to it, and nothing here does: a
    // runner that opened it without looking at the file's type first would hang the test.
    const std::string fifo = (folder.Path() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = (folder.Path() / "large.json").string();
    {
        // The block closes the stream, so the whole file is on disk before the runner reads it.
        std::ofstream out(large);
        // Spaces between brackets are still valid JSON, an empty array, so only the size can be
        // the reason for refusal: 17 MiB and 2 bytes against a limit of 16 MiB.
        out << "[" << std::string(17 * 1024 * 1024, ' ') << "]";
    }
    // A content folder of its own for each build list, the scene it should not boot beside it.
    folder.Write("outside/Evil.scene.json", R"({"name": "Evil", "objects": [{"name": "EvilMarker"}]})");
    auto content = [&](const std::string& name, const std::string& list) {
        folder.Write(name + "/BuildList.json", list);
        folder.Write(name + "/Start.scene.json", kEmptyScene);
        return (folder.Path() / name).string();
    };
    // The scene it leads to does exist, so the refusal cannot come from a missing file. Entries
    // count from 0: "--scene 1" asks for this second one, not for "Start".
    const std::string upward = content("up", R"(["Start", "../outside/Evil"])");
    const std::string absolute = content("abs", "[\"Start\", \"" + (folder.Path() / "outside/Evil").string() + "\"]");
    const std::string piped = content("piped", R"(["Start", "Pipe"])");
    // Made after content() has written into "piped", because mkfifo does not create the folder it
    // needs.
    ASSERT_EQ(mkfifo((folder.Path() / "piped/Pipe.scene.json").c_str(), 0600), 0);
    const std::string twice = content("twice", R"(["Start"])");
    // Replaces the scene that content() wrote. A parser that lets the last duplicate win would
    // quietly load "Hidden".
    folder.Write("twice/Start.scene.json", R"({"name": "S", "objects": [], "objects": [{"name": "Hidden"}]})");

    // A refused script, ads file or build list exits with 2, a refused scene file with 1. The
    // message is matched as a part of the output.
    const struct {
        std::vector<std::string> args;
        int exit;
        std::string message;
    } cases[] = {
        {{"--script", fifo}, 2, "'" + fifo + "': is not a regular file"},
        {{"--script", "/dev/zero"}, 2, "'/dev/zero': is not a regular file"},
        {{"--script", large}, 2, "'" + large + "': is larger than 16 MiB"},
        {{"--ads", fifo}, 2, "throne_runner: --ads: '" + fifo + "': is not a regular file"},
        {{"--ads", "/dev/zero"}, 2, "throne_runner: --ads: '/dev/zero': is not a regular file"},
        {{"--content", upward, "--scene", "1"}, 2, "[error] Build list refused: '" + upward +
                                                       "/BuildList.json': the scene name '../outside/Evil' leads "
                                                       "outside the content folder"},
        {{"--content", absolute, "--scene", "1"}, 2, "leads outside the content folder"},
        {{"--content", piped, "--scene", "1"}, 1, "Pipe.scene.json': is not a regular file"},
        {{"--content", twice}, 1, "the member \"objects\" is named twice in one object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        // Three frames keep the run short should a file be accepted after all.
        std::vector<std::string> command = {THRONE_RUNNER_PATH, "--frames", "3"};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const ProgramResult run = RunProgram(command);
        EXPECT_EQ(run.exitCode, c.exit) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The right status and message are not enough: the scene outside must not have been loaded
        // along the way, nor the duplicate's object named.
        EXPECT_EQ(run.output.find("scene 'Evil'"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Hidden"), std::string::npos) << run.output;
    }
}

}  // namespace
