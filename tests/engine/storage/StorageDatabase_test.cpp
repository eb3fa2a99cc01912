/*
 * Checks how the store behind PlayerPrefs and SaveFile copes with files it cannot use as they
 * stand, and what its commit listener hears. The damage tests plant or alter something at the path
 * the store will open, call PlayerPrefs and SaveFile, then look at the returned values, the
 * captured log and the files left in the folder. The store opens on first use and again after
 * PlayerPrefs::Close(), so files are planted or altered while it is closed. Both front ends share
 * one database, so one fault is expected to log one error however many calls follow.
 */
#include "engine/storage/StorageDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, so a missing file shows up as a failed comparison.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the store is next opened.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Appends to the file name itself, where operator/ would name something inside it: "a.db" with
// "-wal" gives "a.db-wal". The path is taken by value, so the caller's stays unchanged.
fs::path WithSuffix(fs::path path, const std::string& suffix) {
    return path += suffix;
}

// Each byte follows from its index alone, so a second call with the same size gives the same
// content to compare against. The sequence starts 7, 138, 18 and repeats after 251 bytes.
std::string Garbage(std::size_t size) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 131 + 7) % 251);
    return bytes;
}

// Closes the store and removes its file and the first file moved aside, for the next case.
void RemoveStore(const fs::path& file) {
    // Closing comes first so that the next call opens what then stands at the path. Removing a
    // file that does not exist is no error, which lets the first case start here too.
    PlayerPrefs::Close();
    fs::remove(file);
    fs::remove(WithSuffix(file, ".corrupt-1"));
}

using StorageDatabaseTest = StorageTest;

// The damage is found by an ordinary read, which must still return the caller's default instead of
// failing.
TEST_F(StorageDatabaseTest, GarbageFileIsReportedMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // None of these starts with SQLite's file header, and the ten bytes of the second are too few
    // to hold one.
    const std::vector<Case> cases = {
        {"a page of garbage", Garbage(4096)},
        {"a few bytes", "not sqlite"},
        {"a text file", std::string(3000, 'x') + "\n"},
    };
    const fs::path file = folder_.DatabaseFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveStore(file);
        WriteBytes(file, c.bytes);

        // A new capture for each case, so the error counts below start from zero.
        LogCapture capture;
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), 7);
        // The second front end reaches the already replaced database, so the count below stays at
        // one.
        EXPECT_EQ(SaveFile::Load("ClsDB", json{{"version", 1}}), (json{{"version", 1}}));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, file.string() + " is damaged"));
        EXPECT_TRUE(
            capture.HasFragment(LogLevel::Error, "moved to " + file.string() + ".corrupt-1"));

        // The damaged file is kept byte for byte; the store goes on in a fresh file.
        EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-1")), c.bytes);
        // 5 is stored and 7 is the default asked for, so reading 5 after closing shows that the
        // value came from the fresh file.
        PlayerPrefs::SetInt("Currency", 5);
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), 5);
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
}

// A database of other tables under the store's names, or with a trigger, an index or a constraint
// of its own, would lose or refuse later writes.
TEST_F(StorageDatabaseTest, FileWithOtherTablesIsReportedMovedAsideAndReplaced) {
    // The reason in the log is compared as well, so rewording the store's messages means changing
    // `problem` here.
    struct Case {
        const char* name;
        std::string sql;
        const char* problem;
    };
    // Both tables just as the store makes them, so that in the cases built on this text only the
    // appended object can be the cause of the refusal.
    const std::string kStoreTables =
        "CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE records(key BLOB PRIMARY KEY, json TEXT NOT NULL) WITHOUT ROWID;";
    // `problem` is looked for right after the opening parenthesis, so it must match the start of
    // the reason; the shorter ones check only that start. Several cases create just one of the two
    // tables, and the reason must then name the fault in that table, not the absence of the other.
    const std::vector<Case> cases = {
        {"text value column", "CREATE TABLE prefs(key BLOB PRIMARY KEY, value TEXT NOT NULL)",
         "table \"prefs\" has the columns (key BLOB, value TEXT), not (key BLOB PRIMARY KEY, value INTEGER)"},
        {"view", "CREATE TABLE t(key BLOB, value INTEGER); CREATE VIEW prefs AS SELECT * FROM t",
         "\"prefs\" is a view, not a table"},
        {"extra NOT NULL column", "CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL, owner TEXT NOT NULL)",
         "table \"prefs\" has the columns (key BLOB, value INTEGER, owner TEXT)"},
        {"records without json", "CREATE TABLE records(key BLOB PRIMARY KEY, text TEXT)",
         "table \"records\" has the columns (key BLOB, text TEXT), not (key BLOB PRIMARY KEY, json TEXT)"},
        {"key that is no key", "CREATE TABLE records(key BLOB, json TEXT)", "table \"records\" has the columns"},
        // The right columns, and more in the schema than the store makes.
        {"trigger undoing each write",
         kStoreTables + "CREATE TRIGGER lose AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key = new.key; END",
         "it also holds the trigger \"lose\""},
        {"index", kStoreTables + "CREATE INDEX by_value ON prefs(value)", "it also holds the index \"by_value\""},
        {"another table", kStoreTables + "CREATE TABLE notes(text TEXT)", "it also holds the table \"notes\""},
        {"a view", kStoreTables + "CREATE VIEW everything AS SELECT * FROM prefs", "it also holds the view \"everything\""},
        {"CHECK constraint",
         "CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL CHECK (value < 10)) WITHOUT ROWID",
         "table \"prefs\" is made by \"CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL CHECK (value < "
         "10)) WITHOUT ROWID\", not by \"CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL) WITHOUT "
         "ROWID\""},
        {"UNIQUE constraint", "CREATE TABLE records(key BLOB PRIMARY KEY, json TEXT NOT NULL UNIQUE) WITHOUT ROWID",
         "table \"records\" is made by"},
        {"a table with a rowid", "CREATE TABLE prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL)",
         "table \"prefs\" is made by"},
    };
    const fs::path file = folder_.DatabaseFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveStore(file);
        // The temporary connection is closed at the end of this statement, before the store opens
        // the file.
        RawDatabase(file).Exec(c.sql);

        LogCapture capture;
        // The first call is a write this time: the value that met the unusable file must itself
        // land in the fresh one.
        PlayerPrefs::SetInt("Currency", 5);
        SaveFile::Save("ClsDB", json{{"version", 2}});
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, file.string() + " does not hold the store's tables (" + c.problem));
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "moved to " + file.string() + ".corrupt-1 and a fresh database is used"));
        EXPECT_TRUE(fs::exists(WithSuffix(file, ".corrupt-1")));

        // Kept in the fresh file, in this run and the next.
        PlayerPrefs::Close();
        // A reopened store that refused its own tables would move them aside, return 7 here and
        // log a second error.
        EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), 5);
        EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), (json{{"version", 2}}));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    }
}

// The name .corrupt-1 is taken beforehand, so the store has to go on to .corrupt-2.
TEST_F(StorageDatabaseTest, MovingAsideTakesTheJournalAlongAndOverwritesNothing) {
    const fs::path file = folder_.DatabaseFile();
    WriteBytes(file, Garbage(8192));
    // SQLite looks for a database's write-ahead log under the database's name plus "-wal". Left
    // behind, this one would stand beside the fresh database; moved, it must be named after the
    // moved file, as .corrupt-2-wal.
    WriteBytes(WithSuffix(file, "-wal"), "wal bytes");
    WriteBytes(WithSuffix(file, ".corrupt-1"), "an earlier damaged file");

    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "moved to " + file.string() + ".corrupt-2"));
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-1")), "an earlier damaged file");
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-2")), Garbage(8192));
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-2-wal")), "wal bytes");
}

// Here the file still opens as a database and only part of it is unreadable, so entries are
// carried over instead of starting empty.
TEST_F(StorageDatabaseTest, DamagedPagesAreReportedAndReadableEntriesKept) {
    constexpr int kKeys = 400;
    for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    SaveFile::Save("ClsDB", json{{"version", 3}});
    PlayerPrefs::Close();  // the last connection folds the WAL into the file

    // Overwrite the last page (a leaf of the preferences' table) with garbage.
    const fs::path file = folder_.DatabaseFile();
    std::string bytes = ReadBytes(file);
    // Also guards the subtraction below, which would wrap around for a file shorter than 4096
    // bytes.
    ASSERT_GE(bytes.size(), 4u * 4096);
    bytes.replace(bytes.size() - 4096, 4096, Garbage(4096));
    WriteBytes(file, bytes);

    LogCapture capture;
    int kept = 0;
    for (int i = 0; i < kKeys; ++i) {
        // The stored values run from 0 to 399, so -1 can only be the default of an entry that was
        // lost. Any other number would be garbage passed off as data.
        int value = PlayerPrefs::GetInt("key" + std::to_string(i), -1);
        EXPECT_TRUE(value == i || value == -1) << i << ": " << value;  // the value, or the default
        kept += value == i;
    }
    // Both bounds matter: none kept would mean nothing was carried over, and all 400 kept would
    // mean the overwritten page held no preferences and the test proved nothing.
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kKeys);
    EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), (json{{"version", 3}}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, file.string() + " is damaged"));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "entries that could still be read"));
    // The file moved aside is the damaged one as it was found, including the entries that were
    // carried over.
    EXPECT_EQ(ReadBytes(WithSuffix(file, ".corrupt-1")), bytes);
}

// A path that cannot be opened is handled unlike a damaged file: nothing is moved, and later calls
// work on a database in memory.
TEST_F(StorageDatabaseTest, FileThatCannotBeOpenedIsLeftAloneAndTheSessionGoesOnInMemory) {
    const fs::path file = folder_.DatabaseFile();
    fs::create_directory(file);  // something that is no file stands in the way

    LogCapture capture;
    EXPECT_EQ(PlayerPrefs::GetInt("Currency", 7), 7);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "cannot use " + file.string()));
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "kept in memory"));

    PlayerPrefs::SetInt("Currency", 5);
    SaveFile::Save("ClsDB", json{{"version", 2}});
    // Without a default given, a lost write would read as 0, so 5 shows that the session keeps its
    // values.
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 5);
    EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), (json{{"version", 2}}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt-1")));
}

// The answer must be the same before the store is first used and once a write has opened it.
TEST_F(StorageDatabaseTest, LocationNamesTheFile) {
    EXPECT_EQ(StorageDatabase::Location(), folder_.DatabaseFile().string());
    PlayerPrefs::SetInt("Sound", 1);
    EXPECT_EQ(StorageDatabase::Location(), folder_.DatabaseFile().string());
}

TEST(StorageDatabaseQuote, EscapesWhatWouldConfuseALogLine) {
    EXPECT_EQ(StorageDatabase::Quote("Currency"), "\"Currency\"");
    EXPECT_EQ(StorageDatabase::Quote("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
    // The explicit length 3 keeps the zero byte, at which a plain literal would end.
    EXPECT_EQ(StorageDatabase::Quote(std::string("a\0b", 3)), "\"a\\u0000b\"");
}

// A game built against the 1.0 package sets a listener that takes nothing: it still hears each
// committed write once, and nothing else.
TEST_F(StorageDatabaseTest, AListenerTakingNothingHearsEachCommittedWrite) {
    int heard = 0;
    StorageDatabase::SetCommitListener([&heard] { heard++; });
    PlayerPrefs::SetInt("Currency", 10);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 10);
    SaveFile::Save("ClsUnity", json{{"a", 1}});
    // An empty listener ends the reports, so the write of 20 is not counted. It also drops the
    // lambda before `heard`, which it refers to, goes out of scope.
    StorageDatabase::SetCommitListener({});
    PlayerPrefs::SetInt("Currency", 20);
    EXPECT_EQ(heard, 2);
}

// The browser build journals each write and saves its data folder from the commit listener: it
// must hear of every committed write with its key and value, after the commit (a read in it sees
// the value), and of nothing else.
TEST_F(StorageDatabaseTest, CommitListenerHearsEveryCommittedWriteAndNoRead) {
    using Query = StorageDatabase::Query;
    std::vector<std::string> heard;
    StorageDatabase::SetCommitListener([&](Query query, const std::string& key, const StorageDatabase::Value& value) {
        // Reading inside the listener shows whether the commit is already visible. Reads are not
        // reported, so this does not call the listener again.
        const auto stored = StorageDatabase::Run(Query::GetInt, "Currency");
        const auto* currency = std::get_if<std::int64_t>(&stored.value);
        std::string line = std::to_string(static_cast<int>(query)) + " " + key + " ";
        // A deletion carries neither a number nor a text, so nothing is added and its line has two
        // spaces before the slash.
        if (const auto* i = std::get_if<std::int64_t>(&value)) line += std::to_string(*i);
        if (const auto* text = std::get_if<std::string>(&value)) line += *text;
        heard.push_back(line + " / " + (currency ? std::to_string(*currency) : "none"));
    });
    PlayerPrefs::SetInt("Currency", 1000);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1000);
    EXPECT_TRUE(PlayerPrefs::HasKey("Currency"));
    SaveFile::Save("ClsUnity", json{{"a", 1}});
    EXPECT_TRUE(SaveFile::Exists("ClsUnity"));
    SaveFile::Load("ClsUnity", json::object());
    SaveFile::Delete("ClsUnity");
    PlayerPrefs::SetInt("Currency", 1100);
    StorageDatabase::SetCommitListener({});
    PlayerPrefs::SetInt("Currency", 1200);
    const auto name = [](Query q) { return std::to_string(static_cast<int>(q)); };
    // Each line is the query's number, the key, the value, and the Currency read during the call.
    // The record writes therefore end in 1000, the Currency of that moment, and the write of 1200
    // is missing because the listener was gone by then.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         name(Query::SetInt) + " Currency 1000 / 1000",
                         name(Query::SetRecord) + " ClsUnity {\"a\":1} / 1000",
                         name(Query::DeleteRecord) + " ClsUnity  / 1000",
                         name(Query::SetInt) + " Currency 1100 / 1100",
                     }));
}

}  // namespace
}  // namespace engine
