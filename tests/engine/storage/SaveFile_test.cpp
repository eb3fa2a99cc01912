/*
 * Saves records through SaveFile and checks what Load returns, for raw JSON as well as for a C++
 * type converted by to_json and from_json. Load gets a default with each call: stored object
 * members are merged over it, and it comes back whole when the key is missing or the stored text
 * is unusable. Stored text that Save would not write is planted through RawDatabase, beside the
 * store's own interface. LogCapture shows which outcomes count as errors. The fixture gives each
 * test its own data folder, so records do not carry over from one test to the next.
 */
#include "engine/storage/SaveFile.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/storage/RawDatabase.h"
#include "tests/engine/storage/TempDataFolder.h"

namespace engine {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// A record type that goes through to_json/from_json, like the game's settings records.
struct AdSettings {
    // These initial values are what AdSettings{} stands for as a default, and the tests rely on
    // them: rewards, for one, is expected back as 10 and 20.
    int version = 1;
    bool adsEnabled = true;
    std::string message = "welcome";
    std::vector<int> rewards = {10, 20};

    bool operator==(const AdSettings&) const = default;
};

// Found by argument-dependent lookup, so it has to stay in the type's namespace. The member names
// must match those in from_json.
void to_json(json& j, const AdSettings& s) {
    j = json{{"version", s.version},
             {"adsEnabled", s.adsEnabled},
             {"message", s.message},
             {"rewards", s.rewards}};
}

void from_json(const json& j, AdSettings& s) {
    // at() throws when the member is absent, so a record lacking members can load only if the
    // default's members were merged in before this conversion. get_to() also throws on a wrong
    // type, such as the text "two" for version.
    j.at("version").get_to(s.version);
    j.at("adsEnabled").get_to(s.adsEnabled);
    j.at("message").get_to(s.message);
    j.at("rewards").get_to(s.rewards);
}

// A type whose conversion to JSON always throws.
struct Unsavable {};
void to_json(json&, const Unsavable&) {
    throw std::runtime_error("cannot convert");
}

using SaveFileTest = StorageTest;

TEST_F(SaveFileTest, SavedRecordLoadsBackAndSurvivesClose) {
    const json record = {{"version", 3}, {"links", {"a", "b"}}, {"nested", {{"on", true}}}};
    EXPECT_FALSE(SaveFile::Exists("ClsDB"));
    SaveFile::Save("ClsDB", record);
    EXPECT_TRUE(SaveFile::Exists("ClsDB"));
    EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), record);
    // Closing makes the second Load open the database again, so it checks what reached the file.
    PlayerPrefs::Close();
    EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), record);
}

TEST_F(SaveFileTest, MissingKeyLoadsTheDefault) {
    LogCapture capture;
    const json fallback = {{"version", 1}};
    EXPECT_EQ(SaveFile::Load("ClsUnity", fallback), fallback);
    EXPECT_EQ(SaveFile::Load("ClsUnity", AdSettings{}), AdSettings{});
    // A key that was never saved is an ordinary case and must not be logged as an error.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(SaveFileTest, DeleteRemovesOnlyThatRecord) {
    SaveFile::Save("ClsAdmob", json{{"a", 1}});
    SaveFile::Save("ClsUnity", json{{"b", 2}});
    SaveFile::Delete("ClsAdmob");
    // Deleting an absent key must have no effect on the other records.
    SaveFile::Delete("never saved");
    EXPECT_FALSE(SaveFile::Exists("ClsAdmob"));
    // The extra parentheses are needed because the preprocessor splits macro arguments at commas
    // inside braces.
    EXPECT_EQ(SaveFile::Load("ClsAdmob", json{{"a", 0}}), (json{{"a", 0}}));
    EXPECT_TRUE(SaveFile::Exists("ClsUnity"));
}

TEST_F(SaveFileTest, StoredMembersAreMergedOverTheDefault) {
    SaveFile::Save("SO_AdsData", json{{"version", 2},
                                      {"sdk", {{"unity", false}}},
                                      {"replacedByObject", {{"x", 1}}},
                                      {"onlyStored", "kept"}});
    const json fallback = {{"version", 1},
                           {"message", "hello"},
                           {"sdk", {{"unity", true}, {"admob", true}}},
                           {"replacedByObject", 5}};
    // Stored members win (version 2), absent ones come from the default (message), and objects
    // merge member by member: unity turns false while admob stays true. Where only one side is an
    // object nothing can be merged, so the stored object replaces 5. Members unknown to the
    // default are kept.
    const json expected = {{"version", 2},
                           {"message", "hello"},
                           {"sdk", {{"unity", false}, {"admob", true}}},
                           {"replacedByObject", {{"x", 1}}},
                           {"onlyStored", "kept"}};
    EXPECT_EQ(SaveFile::Load("SO_AdsData", fallback), expected);
}

TEST_F(SaveFileTest, TypedRecordMissingMembersKeepsTheDefaults) {
    AdSettings saved;
    saved.version = 7;
    saved.message = "saved";
    SaveFile::Save("Settings", saved);
    EXPECT_EQ(SaveFile::Load("Settings", AdSettings{}), saved);

    // A record written before "message" and "rewards" existed.
    SaveFile::Save("Old", json{{"version", 4}, {"adsEnabled", false}});
    AdSettings fallback;
    // Differs from the type's own "welcome", so the check below shows that missing members come
    // from the default passed in, not from a newly made AdSettings.
    fallback.message = "default message";
    AdSettings loaded = SaveFile::Load("Old", fallback);
    EXPECT_EQ(loaded.version, 4);
    EXPECT_FALSE(loaded.adsEnabled);
    EXPECT_EQ(loaded.message, "default message");
    EXPECT_EQ(loaded.rewards, (std::vector<int>{10, 20}));
}

TEST_F(SaveFileTest, NonObjectDefaultTakesTheStoredValueAsItIs) {
    // Merging applies to objects only. An array, a null or a number as default is simply replaced
    // by the stored value, so the empty array adds nothing to 1, 2, 3.
    SaveFile::Save("list", json::array({1, 2, 3}));
    EXPECT_EQ(SaveFile::Load("list", json::array()), json::array({1, 2, 3}));
    EXPECT_EQ(SaveFile::Load("list", json()), json::array({1, 2, 3}));
    SaveFile::Save("count", 5);
    EXPECT_EQ(SaveFile::Load("count", 0), 5);
}

TEST_F(SaveFileTest, StoredTextThatCannotBeUsedGivesTheDefaultAndIsKept) {
    struct Case {
        const char* name;
        std::string storedText;
        const char* expectedProblem;
        bool unusableAsJson;  // false: only the typed load can tell
    };
    // Each text fails at a different stage: parsing, the object check, the number range, the depth
    // limit or the typed conversion. 1e400 and the 400-digit integer both lie beyond the largest
    // double, about 1.8e308.
    const std::vector<Case> cases = {
        {"truncated", R"({"version": 2, "mess)", "is not valid JSON", true},
        {"not JSON at all", "garbage \x01\x02", "is not valid JSON", true},
        {"empty", "", "is not valid JSON", true},
        {"bad UTF-8", "{\"message\": \"\xff\xfe\"}", "is not valid JSON", true},
        {"not an object", "[1, 2]", "not an object", true},
        {"number too large for a double", R"({"version": 1e400})", "number overflow", true},
        {"400-digit integer", "{\"version\": " + std::string(400, '9') + "}", "number overflow", true},
        {"100,000 levels deep", "{\"version\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 128 levels", true},
        {"member of the wrong type", R"({"version": "two"})", "cannot be read as the caller's type",
         false},
    };
    SaveFile::Save("anything", json::object());  // creates the file and its tables
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A key for each case keeps the records apart, and lets the log check below tie the
        // message to this record.
        const std::string key = "SO_Firebase "s + c.name;
        RawDatabase(folder_.DatabaseFile()).PutRecordText(key, c.storedText);

        LogCapture capture;
        EXPECT_EQ(SaveFile::Load(key, AdSettings{}), AdSettings{});
        // {"version": "two"} is a valid object, so an untyped load would return it instead of the
        // default.
        if (c.unusableAsJson) {
            EXPECT_EQ(SaveFile::Load(key, json{{"version", 1}}), (json{{"version", 1}}));
        }
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, c.expectedProblem));
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "\"" + key + "\""));
        EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "stored text is kept"));

        EXPECT_TRUE(SaveFile::Exists(key));
        // A failed load must leave the text byte for byte as it was, so that it can still be
        // recovered.
        EXPECT_EQ(RawDatabase(folder_.DatabaseFile()).RecordText(key), c.storedText);
    }
}

TEST_F(SaveFileTest, RecordThatCannotBeWrittenIsReportedAndKeepsThePrevious) {
    SaveFile::Save("ClsDB", json{{"version", 1}});
    LogCapture capture;
    // A json string can hold invalid UTF-8; it is turning the value into text that throws, and
    // Save has to absorb that.
    EXPECT_NO_THROW(SaveFile::Save("ClsDB", json{{"message", "\xff not UTF-8"}}));
    EXPECT_NO_THROW(SaveFile::Save("ClsDB", Unsavable{}));
    json deep = json::array();
    // 200 wraps around the first array give 201 levels, and the enclosing object makes 202, well
    // past the limit of 128 that loading reports.
    for (int i = 0; i < 200; i++) deep = json::array({deep});  // could not be loaded back
    EXPECT_NO_THROW(SaveFile::Save("ClsDB", json{{"deep", deep}}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 3);
    EXPECT_TRUE(capture.HasFragment(LogLevel::Error, "record \"ClsDB\" not saved"));
    EXPECT_EQ(SaveFile::Load("ClsDB", json::object()), (json{{"version", 1}}));
}

TEST_F(SaveFileTest, KeysAreStoredLiterallyAndApartFromPreferences) {
    // Quotes, SQL text, LIKE wildcards, an embedded NUL and invalid UTF-8 must all act as plain
    // bytes. Each key stores its own index, so two keys that collided would show up as a wrong
    // number. The s suffix keeps the bytes after the NUL.
    const std::vector<std::string> keys = {"",  "ClsDB", "O'Brien", "x'); DROP TABLE records; --",
                                           "%", "_",     "a\0b"s,   "\xff\xfe"};
    for (std::size_t i = 0; i < keys.size(); ++i) SaveFile::Save(keys[i], json{{"i", i}});
    PlayerPrefs::SetInt("ClsDB", 5);
    PlayerPrefs::Close();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(SaveFile::Load(keys[i], json::object()), (json{{"i", i}})) << i;
    // Would be true if "a\0b" had been cut off at its NUL.
    EXPECT_FALSE(SaveFile::Exists("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("ClsDB"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("O'Brien"));
    // The record and the preference share the name "ClsDB"; deleting one must leave the other.
    SaveFile::Delete("ClsDB");
    EXPECT_TRUE(PlayerPrefs::HasKey("ClsDB"));
}

}  // namespace
}  // namespace engine
