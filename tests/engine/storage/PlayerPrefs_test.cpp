/*
 * Checks that PlayerPrefs keeps integers under arbitrary keys, answers from memory without
 * drifting from its SQLite file, and reports failures to the log instead of throwing. The store
 * opens itself on the first call after Close, so tests call Close wherever the next read has to
 * come from the file. RawDatabase looks at or alters the file directly, and StartWriter with
 * WaitFor runs a separate writer program for the tests that need a second process or a sudden
 * kill. LogCapture is created after the setup, so that it counts the errors of the checked calls
 * alone.
 */
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <signal.h>    // Required for: kill()
#include <spawn.h>     // Required for: posix_spawn()
#include <sys/wait.h>  // Required for: waitpid()
#include <unistd.h>    // Required for: pipe(), close()

#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempDataFolder.h"

// Declared outside the namespace so that it names the C library's variable; the child process gets
// this environment.
extern char** environ;

namespace engine {
namespace {

using namespace std::string_literals;

// Keys that must be stored as they are: quoting, SQL, LIKE wildcards, NUL, non-ASCII, bad UTF-8.
const std::vector<std::string> kAwkwardKeys = {
    "",
    "Currency",
    "O'Brien",
    "say \"hi\"",
    "x'); DROP TABLE prefs; --",
    "\" OR 1=1 --",
    "%",
    "_",
    "a",
    "a\0b"s,
    "line\nbreak",
    "K\xc3\xb6nig \xe7\x8e\x8b",
    "\xff\xfe not UTF-8",
    std::string(5000, 'k'),
};

// A started child. Pass it to WaitFor once, which reaps it; when output is set, the caller also
// closes that with fclose.
struct Process {
    pid_t pid = -1;
    FILE* output = nullptr;  // its standard output, when asked for
};

// Starts the writer tool with args and returns without waiting for it. With readOutput its
// standard output goes through a pipe to Process::output; otherwise it shares ours.
Process StartWriter(const std::vector<std::string>& args, bool readOutput) {
    std::vector<std::string> all = {THRONE_TOOL_prefs_writer};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Taken only once all is complete: adding to the vector later could move the strings and leave
    // these pointers dangling.
    for (std::string& arg : all) argv.push_back(arg.data());
    // posix_spawn finds the end of the arguments by this null.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (readOutput) {
        EXPECT_EQ(pipe(fds), 0);
        // These actions run in the child in this order: the write end becomes its standard output
        // first, then both original descriptors can be closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
    }
    Process process;
    EXPECT_EQ(posix_spawn(&process.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (readOutput) {
        // While we hold a write end ourselves, reading would never reach end of file, even after
        // the child has died.
        close(fds[1]);
        // The FILE now owns the read end, and fclose closes it.
        process.output = fdopen(fds[0], "r");
    }
    return process;
}

// Returns the raw wait status, to be taken apart with WIFEXITED, WEXITSTATUS and the like.
int WaitFor(const Process& process) {
    int status = 0;
    EXPECT_EQ(waitpid(process.pid, &status, 0), process.pid);
    return status;
}

using PlayerPrefsTest = StorageTest;

TEST_F(PlayerPrefsTest, UnwrittenKeyReadsTheDefault) {
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelComplete", 42), 42);
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelComplete"));
    // A missing key is an ordinary answer, not an error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, WrittenValuesReadBackAndOverwrite) {
    for (int value : {0, 1, -1, 12345, INT_MIN, INT_MAX}) {
        PlayerPrefs::SetInt("Currency", value);
        // The default 7 is none of the values written, so a stored 0 cannot be mistaken for a
        // missing key.
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), value);
        EXPECT_TRUE(PlayerPrefs::HasKey("Currency"));
    }
}

TEST_F(PlayerPrefsTest, ValuesSurviveCloseAndReopen) {
    PlayerPrefs::SetInt("Bought3", 3);
    PlayerPrefs::SetInt("SelectedKing", 3);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Bought3"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedKing"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Bought4"));
}

TEST_F(PlayerPrefsTest, KeysAreStoredLiterally) {
    LogCapture capture;
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i)
        PlayerPrefs::SetInt(kAwkwardKeys[i], static_cast<int>(i) + 100);
    PlayerPrefs::Close();
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        EXPECT_TRUE(PlayerPrefs::HasKey(kAwkwardKeys[i])) << i;
        EXPECT_EQ(PlayerPrefs::GetInt(kAwkwardKeys[i]), static_cast<int>(i) + 100) << i;
    }
    // Near misses of the keys above are keys of their own.
    EXPECT_FALSE(PlayerPrefs::HasKey("a\0"s));
    // Keys match exactly, including case and trailing spaces.
    EXPECT_FALSE(PlayerPrefs::HasKey("o'brien"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Currency "));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, StoredValueThatIsNoIntegerGivesTheDefaultAndIsKept) {
    PlayerPrefs::SetInt("Sound", 1);  // creates the file
    {
        // The store is still open, but it has not read these keys yet, so it will look them up in
        // the file.
        RawDatabase raw(folder_.DatabaseFile());
        raw.Query("INSERT INTO prefs(key, value) VALUES(?1, ?2)", "Text", "many coins"s);
        // 5000000000 is beyond INT_MAX, which is 2147483647 for a 32-bit int.
        raw.Query("INSERT INTO prefs(key, value) VALUES(?1, 5000000000)", "Huge");
        raw.Query("INSERT INTO prefs(key, value) VALUES(?1, 1.5)", "Real");
    }
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Text", 7), 7);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "\"Text\""));
    EXPECT_EQ(PlayerPrefs::GetInt("Huge", 8), 8);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "\"Huge\""));
    EXPECT_EQ(PlayerPrefs::GetInt("Real", 9), 9);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "\"Real\""));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, folder_.DatabaseFile().string()));
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);

    // Falling back to the default must leave the stored text untouched.
    RawDatabase raw(folder_.DatabaseFile());
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = ?1", "Text"), "many coins");
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedAndKeepsTheOldValue) {
    PlayerPrefs::SetInt("Currency", 10);
    {
        // The file refuses every write from now on.
        RawDatabase raw(folder_.DatabaseFile());
        // Triggers are kept in the database file, so they bind the store's own connection too.
        // Both kinds are needed because a write may insert a new row or update an old one.
        raw.Exec(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON prefs"
            " BEGIN SELECT RAISE(ABORT, 'writes refused'); END;"
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON prefs"
            " BEGIN SELECT RAISE(ABORT, 'writes refused'); END;");
    }
    LogCapture capture;
    // One key that exists and one that does not, so both ways of writing fail, with one logged
    // error each.
    EXPECT_NO_THROW(PlayerPrefs::SetInt("Currency", 99));
    EXPECT_NO_THROW(PlayerPrefs::SetInt("Music", 1));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "could not write preference \"Currency\""));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "writes refused"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // The copy in memory must not have taken over the 99 either.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
}

// Reads come from the in-memory copy, so another process's writes show from the next open on.
TEST_F(PlayerPrefsTest, SeesWritesOfAnotherProcessOnceReopened) {
    // This read also makes the store remember that the key is missing, which is why it still gives
    // 0 after the writer has run.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);  // our connection is open meanwhile

    Process writer = StartWriter(
        {"--data-dir", folder_.Path().string(), "Currency=250", "x'); DROP TABLE prefs; --=3"},
        false);
    int status = WaitFor(writer);
    // The exit code means something only if the process ended by itself rather than by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("x'); DROP TABLE prefs; --"), 3);  // not read before
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
    PlayerPrefs::SetInt("Currency", 300);

    // And the other way round: a second writer run overwrites what we wrote.
    writer = StartWriter({"--data-dir", folder_.Path().string(), "Currency=301"}, false);
    EXPECT_EQ(WEXITSTATUS(WaitFor(writer)), 0);
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 301);
}

// Every value served from memory is one the file holds: a write is on the disk when it returns,
// and a file replaced behind a closed store is read afresh.
TEST_F(PlayerPrefsTest, InMemoryCopyMatchesTheFile) {
    PlayerPrefs::SetInt("Currency", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 10);
    // The store now remembers "Music" as missing, and the SetInt further down has to replace that.
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    {
        // Read while the store is still open, so the value cannot have waited for Close to reach
        // the file.
        RawDatabase raw(folder_.DatabaseFile());
        EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = ?1", "Currency"), "10");
    }
    PlayerPrefs::SetInt("Music", 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("Music"));

    // A damaged file found at the next open is moved aside; nothing of the old copy survives it.
    PlayerPrefs::Close();
    {
        std::FILE* file = std::fopen(folder_.DatabaseFile().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a database, not at all, and long enough to be noticed as such", file);
        std::fclose(file);
    }
    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "moved to"));
}

TEST_F(PlayerPrefsTest, WriterKilledMidRunLosesNoFinishedWrite) {
    constexpr int kWritesBeforeKill = 200;
    // The writer stores 0, 1, 2 and so on under "count/0", "count/1", "count/2" and prints each
    // number.
    Process writer =
        StartWriter({"--data-dir", folder_.Path().string(), "--forever", "count/"}, true);
    ASSERT_NE(writer.output, nullptr);

    // Every number printed was written before it was printed.
    std::vector<int> acknowledged;
    int number = 0;
    // The loop also ends at end of file, so a writer that dies early fails the check below instead
    // of hanging the test.
    while (static_cast<int>(acknowledged.size()) < kWritesBeforeKill &&
           std::fscanf(writer.output, "%d", &number) == 1)
        acknowledged.push_back(number);
    ASSERT_EQ(static_cast<int>(acknowledged.size()), kWritesBeforeKill)
        << "the writer stopped early";
    // SIGKILL cannot be caught, so the writer gets no chance to tidy up. Numbers still in the pipe
    // are read afterwards, since they were acknowledged too.
    kill(writer.pid, SIGKILL);
    while (std::fscanf(writer.output, "%d", &number) == 1) acknowledged.push_back(number);
    std::fclose(writer.output);
    int status = WaitFor(writer);
    // Makes sure the kill ended the writer and that it had not exited before.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture capture;
    for (std::size_t i = 0; i < acknowledged.size(); ++i) {
        // The numbers must run from 0 without a gap, so the index also gives the key and the value
        // to expect.
        ASSERT_EQ(acknowledged[i], static_cast<int>(i));
        EXPECT_EQ(PlayerPrefs::GetInt("count/" + std::to_string(i), -1), static_cast<int>(i));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PlayerPrefsTest, CallsFromSeveralThreadsAreSerialised) {
    constexpr int kThreads = 4;
    constexpr int kWritesEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the loop changes it while the threads run.
        threads.emplace_back([t] {
            for (int i = 0; i < kWritesEach; ++i) {
                std::string key = "thread" + std::to_string(t) + "/" + std::to_string(i);
                // With i below 25 no two threads share a value: thread 3 ends with 3 * 1000 + 24 =
                // 3024.
                PlayerPrefs::SetInt(key, t * 1000 + i);
                EXPECT_EQ(PlayerPrefs::GetInt(key), t * 1000 + i);
                // At i = 12 thread 0 closes the store once, while the other threads may be in the
                // middle of their calls.
                if (i == kWritesEach / 2 && t == 0)
                    PlayerPrefs::Close();  // reopened by the next call
            }
        });
    }
    // Joined before the final check, so all writes are done; destroying a thread that was not
    // joined would end the program.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kWritesEach; ++i)
            EXPECT_EQ(PlayerPrefs::GetInt("thread" + std::to_string(t) + "/" + std::to_string(i)),
                      t * 1000 + i);
}

}  // namespace
}  // namespace engine
