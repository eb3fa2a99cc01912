// The top-level string read without the document must agree with the full read on every text:
// the same member, or the same refusal with the same message.
#include "engine/data/JsonFile.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/DataFileError.h"
#include "tests/engine/data/DataProbe.h"

namespace {

using engine::DataFileError;
using engine::JsonFile;

// What the full read makes of the file: the "name" string member, or the refusal's message.
struct Outcome {
    // Empty with an empty refusal means the file was accepted but has no top-level string "name",
    // as for {"name": 3}.
    std::optional<std::string> name;
    std::string refusal;
    bool operator==(const Outcome&) const = default;
};

// Serves as the reference: the whole document is parsed first, so an error behind the name still
// refuses the file. Exceptions other than DataFileError are not turned into an outcome and fail
// the test.
Outcome FullRead(const std::filesystem::path& file) {
    try {
        const nlohmann::json j = JsonFile::Read(file);
        // The contains check must come before the indexing, since a const document cannot supply a
        // missing key.
        if (j.is_object() && j.contains("name") && j["name"].is_string()) return {j["name"].get<std::string>(), {}};
        return {};
    } catch (const DataFileError& e) {
        return {std::nullopt, e.what()};
    }
}

Outcome QuickRead(const std::filesystem::path& file) {
    try {
        return {JsonFile::ReadTopLevelString(file, "name"), {}};
    } catch (const DataFileError& e) {
        return {std::nullopt, e.what()};
    }
}

TEST(JsonFile, TheTopLevelStringAgreesWithTheFullReadOnEveryText) {
    // With the object around it this makes 130 levels, past the limit of 128.
    const std::string deep = std::string(129, '[') + std::string(129, ']');
    // No expected result stands beside a text, because FullRead supplies it. A quick read that
    // returned at the first match would go wrong on {"name": "Hall"} {}, where the name is fine
    // but the rest is refused.
    const char* const texts[] = {
        // Plain scenes and members elsewhere.
        R"({"name": "Hall", "objects": [{"name": "Door", "position": [1, -2.5, 3e2]}]})",
        R"({"objects": [{"name": "Inner"}], "name": "Outer"})",
        R"({"objects": []})",
        R"({"name": 3})",
        R"({"name": "First", "name": "Last"})",
        R"({"name": "First", "name": null})",
        R"(["name", "Hall"])",
        R"("Hall")",
        "  {\r\n\t\"name\" : \"Spaced\" }  \n",
        R"({"title": "a \"quoted\" \\ word", "name": "Hall"})",
        // Outside the plain subset, but JSON: left to the full read.
        R"({"name": "Esca\"ped"})",
        R"({"name": "\u0048all"})",
        R"({"n\u0061me": "Hall"})",
        "{\"name\": \"Caf\xc3\xa9\"}",
        "\xef\xbb\xbf{\"name\": \"Marked\"}",
        R"({"name": "Hall", "size": 1.5e-300, "count": 123456789012345678901234567890123456789})",
        // Refused.
        "",
        "   ",
        R"({"name": "Hall")",
        R"({"name": "Hall",})",
        R"({"name" "Hall"})",
        R"({name: "Hall"})",
        R"({"name": "Hall"} {})",
        R"({"name": "Hall", "objects": [1, 2,]})",
        R"({"name": "Hall", "size": 01})",
        R"({"name": "Hall", "size": 1.})",
        R"({"name": "Hall", "size": -})",
        R"({"name": "Hall", "size": 1e400})",
        R"({"name": "Hall", "size": tru})",
        R"({"name": "Tab	in a string"})",
        R"({"name": "Bad \q escape"})",
        "{\"name\": \"Broken \xc3\"}",
        R"({"name": "Open)",
    };
    datatest::TempFolder folder;
    int i = 0;
    for (const std::string text : texts) {
        SCOPED_TRACE(text);
        const auto file = folder.Write("case" + std::to_string(i++) + ".json", text);
        // Both reads get the same path, so messages that mention the file can still be equal.
        EXPECT_EQ(QuickRead(file), FullRead(file));
    }
    const auto tooDeep = folder.Write("deep.json", R"({"name": "Deep", "objects": )" + deep + "}");
    EXPECT_EQ(QuickRead(tooDeep), FullRead(tooDeep));
    // Agreement alone would also hold if both reads accepted the file, so the refusal is checked
    // separately. Checking one side is enough once the two are known to be equal.
    EXPECT_NE(FullRead(tooDeep).refusal, "");
    const auto missing = folder.Path() / "missing.json";
    EXPECT_EQ(QuickRead(missing), FullRead(missing));
    EXPECT_NE(FullRead(missing).refusal, "");
}

}  // namespace
