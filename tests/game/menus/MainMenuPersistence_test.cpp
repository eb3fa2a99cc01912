/*
 * Buys a character in one engine run, shuts that run down, and has a separate program read the
 * same data folder. This proves that the purchase reached the disk, which a second read in this
 * process could not, as it might be answered from memory. RunToEnd starts the program and hands
 * back its exit status and printed text.
 */
#include <gtest/gtest.h>
#include <spawn.h>     // Required for: posix_spawn()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: pipe(), read(), close()

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/game/menus/MenuScene.h"

extern char** environ;

using namespace engine;

namespace {

// The status is the raw value from waitpid, to be read with the WIFEXITED macros; it stays -1 if
// the program did not start.
struct Finished {
    int status = -1;
    std::string output;
};

// Runs a program to its end without a shell and collects its standard output.
Finished RunToEnd(std::vector<std::string> args) {
    // The pointers refer to the strings in args, which must stay unchanged until the spawn. The
    // list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    Finished result;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end before reading, or read would never report the end of the
    // output.
    close(fds[1]);
    EXPECT_EQ(spawned, 0);
    char buffer[256];
    // The pipe is drained before waitpid, since a child blocked on a full pipe would not exit.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, n);
    close(fds[0]);
    if (spawned == 0) {
        EXPECT_EQ(waitpid(pid, &result.status, 0), pid);
    }
    return result;
}

TEST(MainMenuPersistenceTest, APurchaseAndTheBalanceSurviveTheProcess) {
    TempDataFolder folder;
    {
        Engine engine;
        menutest::MenuScene scene;
        menutest::AddBuildList(scene);
        PlayerPrefs::SetInt("Currency", 2500);
        engine.Boot(menutest::kMenuIndex);
        engine.Tick(0.02f);
        menutest::MenuScene::Click("Right");
        menutest::MenuScene::Click("Right");
        engine.Tick(0.02f);
        menutest::MenuScene::Click("Buy");
        menutest::MenuScene::Click("QuitButton");
        for (int i = 0; i < 3 && !engine.HasQuit(); i++) engine.Tick(0.02f);
        ASSERT_TRUE(engine.HasQuit());
    }
    // The store is closed before the other process opens the folder.
    PlayerPrefs::Close();

    const Finished probe = RunToEnd({THRONE_TOOL_menu_probe, "--data-dir", folder.Path().string(), "--show", "2"});
    ASSERT_TRUE(WIFEXITED(probe.status));
    EXPECT_EQ(WEXITSTATUS(probe.status), 0);
    // Character 2 costs 2000, so 2500 leaves 500. Being owned, it offers the next button and no
    // buy button.
    EXPECT_EQ(probe.output, "balance=500\nbuy=0\nnext=1\nbought=2\n");
}

}  // namespace
