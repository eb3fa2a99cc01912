/*
 * Checks the text journal of committed writes: WriteJournal::Line turns one write into a line,
 * Parse turns it back, and Replay runs a whole journal against the store. The first two tests work
 * on lines alone and need no storage. The replay tests use a temporary data folder, since Replay
 * writes to the same database that PlayerPrefs and SaveFile read.
 */
#include "engine/storage/WriteJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace engine {
namespace {

using Query = StorageDatabase::Query;
using Value = StorageDatabase::Value;

// Every kind of write, with keys and values that would break a line of text or of JSON.
const std::vector<StoredWrite> kWrites = {
    {Query::SetInt, "Currency", std::int64_t{1000}},
    {Query::SetInt, std::string("a\0b\n\"\xff", 6), std::int64_t{-2147483648LL}},
    {Query::SetInt, "", std::int64_t{9007199254740993LL}},
    {Query::SetRecord, "ClsUnity", std::string(R"({"a":1,"b":"x\ny"})")},
    {Query::SetRecord, "bytes", std::string("\x00\x01\xfe\xff\r\n", 6)},
    {Query::DeleteRecord, "ClsUnity", {}},
};

TEST(WriteJournal, AWriteIsOnePrintableLineThatReadsBackAsItWas) {
    for (const StoredWrite& w : kWrites) {
        const std::string line = WriteJournal::Line(w.query, w.key, w.value);
        SCOPED_TRACE(line);
        ASSERT_FALSE(line.empty());
        // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; where it
        // is unsigned, they fail the upper one. Line breaks fail too, so a write cannot spread
        // over two lines of the journal.
        for (const char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
        std::string error;
        const std::optional<StoredWrite> back = WriteJournal::Parse(line, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->query, w.query);
        EXPECT_EQ(back->key, w.key);
        // Compares the kind of value as well as its content. 9007199254740993 is 2^53 + 1, which a
        // double cannot hold, so it also shows that integers keep full precision on the way.
        EXPECT_EQ(back->value, w.value);
    }
    // A read changes nothing, so it has no line.
    EXPECT_EQ(WriteJournal::Line(Query::GetInt, "Currency", {}), "");
}

// A line is a JSON array of the query's name, the key in hexadecimal ("41" is "A") and, except for
// a deletion, the value. Each entry breaks one of these rules, and each refusal must give a
// reason.
TEST(WriteJournal, ALineThatIsNoWriteIsRefused) {
    const char* const kRefused[] = {
        "",
        "not json",
        "{}",
        "[\"SetInt\"]",
        "[\"GetInt\",\"41\"]",
        "[\"SetInt\",\"4\",1]",         // half a byte
        "[\"SetInt\",\"zz\",1]",        // not hexadecimal
        "[\"SetInt\",\"41\"]",          // no value
        "[\"SetInt\",\"41\",\"31\"]",   // bytes for a preference
        "[\"SetRecord\",\"41\",1]",     // a number for a record
        "[\"DeleteRecord\",\"41\",1]",  // a value for a deletion
        "[\"SetInt\",\"41\",1,2]",
    };
    for (const char* line : kRefused) {
        std::string error;
        EXPECT_FALSE(WriteJournal::Parse(line, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

// The page's saved store may hold any prefix of the journalled writes (a save that finished, one
// cut short by a closed tab): replaying the whole journal over it gives the store of the last
// write.
TEST(WriteJournal, ReplayOverAStoreHoldingAnyPrefixOfTheWritesGivesTheLastState) {
    // The order matters: Currency is written three times, and ClsUnity is saved and then deleted,
    // so a replay that skipped or reordered writes could end in another state.
    const std::vector<StoredWrite> writes = {
        {Query::SetInt, "Currency", std::int64_t{1000}},
        {Query::SetRecord, "ClsUnity", std::string("{\"level\":1}")},
        {Query::SetInt, "Currency", std::int64_t{2000}},
        {Query::DeleteRecord, "ClsUnity", {}},
        {Query::SetInt, "Sound", std::int64_t{0}},
        {Query::SetRecord, "Shop", std::string("{\"king\":2}")},
        {Query::SetInt, "Currency", std::int64_t{1500}},
    };
    std::string journal;
    for (const StoredWrite& w : writes)
        journal += WriteJournal::Line(w.query, w.key, w.value) + "\n";
    // Runs from an empty store up to one holding all seven writes. With four saved, Currency is
    // 2000 and ClsUnity is gone; the replay sets 1000 and saves ClsUnity again before it reaches
    // 1500 and the deletion.
    for (std::size_t saved = 0; saved <= writes.size(); ++saved) {
        SCOPED_TRACE("the store holds the first " + std::to_string(saved) + " writes");
        TempDataFolder folder;
        for (std::size_t i = 0; i < saved; ++i)
            StorageDatabase::Run(writes[i].query, writes[i].key, writes[i].value);
        // The count covers every line replayed, including those whose effect the store already
        // held.
        EXPECT_EQ(WriteJournal::Replay(journal), static_cast<int>(writes.size()));
        // Closing makes the checks below read what reached the file.
        StorageDatabase::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1500);
        // The default 1 tells a stored 0 from a missing entry.
        EXPECT_EQ(PlayerPrefs::GetInt("Sound", 1), 0);
        EXPECT_FALSE(SaveFile::Exists("ClsUnity"));
        EXPECT_EQ(SaveFile::Load("Shop", nlohmann::json::object()), (nlohmann::json{{"king", 2}}));
    }
}

TEST(WriteJournal, ALineThatCannotBeReadIsSkippedWithAWarningAndTheRestReplayed) {
    TempDataFolder folder;
    LogCapture log;
    // Four lines: a write, one with a bad key, an empty one, and a write without a closing line
    // break. The empty line is neither counted nor warned about, and the last is still replayed.
    const std::string journal = WriteJournal::Line(Query::SetInt, "Currency", std::int64_t{1000}) +
                                "\n[\"SetInt\",\"zz\",1]\n\n" +
                                WriteJournal::Line(Query::SetInt, "Currency", std::int64_t{2000});
    EXPECT_EQ(WriteJournal::Replay(journal), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 2000);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Warning, "line 2 of the write journal is skipped"));
}

}  // namespace
}  // namespace engine
