/*
 * Checks which addresses Application::OpenURL accepts and what becomes of the program it starts.
 * The first test keeps the engine's settings as constructed and compares the list of opened
 * addresses and the warnings. The fixture's tests turn headless off and search PATH in a private
 * folder, so a real process starts, or fails to start, without a browser.
 */
#include <gtest/gtest.h>
#include <signal.h>  // Required for: kill()
#include <unistd.h>  // Required for: getpid()

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(OpenUrlTest, OpensOnlyWellFormedWebLinksWithAHost) {
    Engine engine;
    LogCapture capture;
    const std::string accepted[] = {"https://example.org/a?b=c;rm -rf", "http://example.org", "HTTPS://Example.org:8443/x",
                                    "https://user@example.org/#top", "http://[::1]:8080/", "https://store.example/app?id=7"};
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "http://", "https:///etc/passwd",
                                   "https://:80/", "https://example.org:port/", "http://[::1/", "https://exa mple.org/",
                                   std::string("https://example.org/\0--new-window", 33), "https://example.org/\r\nX: y",
                                   "https://example.org/\nfile:///etc/passwd", "ftp://example.org/"};
    for (const std::string& url : accepted) EXPECT_TRUE(Application::OpenURL(url)) << url;
    for (const std::string& url : refused) EXPECT_FALSE(Application::OpenURL(url)) << url;
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(capture.Count(LogLevel::Warning), static_cast<int>(std::size(refused)));
}

// Outside headless runs the link goes to xdg-open, found on PATH: here a script that writes its
// process id and exits, in a folder of its own.
class OpenerTest : public ::testing::Test {
protected:
    OpenerTest() {
        folder_ = fs::temp_directory_path() / ("throne-opener-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer getenv returned. PATH belongs to
        // the whole process, so the destructor puts it back for later tests.
        oldPath_ = path ? path : "";
        setenv("PATH", folder_.c_str(), 1);
        engine_.Settings().headless = false;
    }
    ~OpenerTest() override {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(folder_);
    }
    void InstallOpener() {
        const fs::path opener = folder_ / "xdg-open";
        // The script works although PATH holds just this folder: /bin/sh is an absolute path and
        // echo is built into the shell. The temporary stream closes at the end of the statement,
        // so the file is complete before it is made executable.
        std::ofstream(opener) << "#!/bin/sh\necho $$ > \"" << (folder_ / "pid").string() << "\"\n";
        fs::permissions(opener, fs::perms::owner_all);
    }

    fs::path folder_;
    std::string oldPath_;
    Engine engine_;
};

TEST_F(OpenerTest, TheOpenerIsReapedOnceItExits) {
    InstallOpener();
    ASSERT_TRUE(Application::OpenURL("https://example.org/"));
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.org/"});
    // A child that has exited but is not reaped still answers kill(pid, 0).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t pid = 0;
    bool gone = false;
    // Until the script has written its file, pid stays 0, and kill(0, 0) would address the test's
    // own process group, hence the pid > 0 check. The loop calls nothing of the engine, so the
    // child must be reaped without further calls from here.
    while (!gone && std::chrono::steady_clock::now() < deadline) {
        if (pid == 0) std::ifstream(folder_ / "pid") >> pid;
        gone = pid > 0 && kill(pid, 0) != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(pid, 0) << "the opener did not run";
    EXPECT_TRUE(gone) << "the opener is left as a zombie";
}

// InstallOpener is not called, so the search in PATH finds nothing. The address itself is well
// formed, which leaves the failed start as the reason for the refusal.
TEST_F(OpenerTest, AnOpenerThatCannotStartIsAWarningAndNotRecorded) {
    LogCapture capture;
    EXPECT_FALSE(Application::OpenURL("https://example.org/"));
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(capture.HasFragment(LogLevel::Warning, "Could not start the browser for https://example.org/"));
}

}  // namespace
}  // namespace engine
