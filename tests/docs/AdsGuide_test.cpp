// The designer's guide (docs/ads-guide.md) shows only what runs: each of its blocks is an excerpt,
// line for line, of the file named above it, and that file is one the tests build, load or play
// (the ad sample, the guide's own scenes and scripts, the product's content). Its command blocks
// name only files that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = THRONE_SOURCE_DIR;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsExcerpt(const std::vector<std::string>& block, const std::vector<std::string>& file) {
    if (block.empty() || block.size() > file.size()) return false;
    for (size_t start = 0; start + block.size() <= file.size(); start++)
        if (std::equal(block.begin(), block.end(), file.begin() + static_cast<std::ptrdiff_t>(start))) return true;
    return false;
}

struct Block {
    int line = 0;            // of the opening fence, from 1
    std::string language;    // after the fence
    std::string marker;      // the file named by the "<!-- file: PATH -->" line above it, if any
    std::vector<std::string> lines;
};

std::vector<Block> Blocks(const std::vector<std::string>& guide) {
    static const std::regex marker(R"(^<!-- file: (\S+) -->$)");
    std::vector<Block> blocks;
    std::string lastMarker;
    for (size_t i = 0; i < guide.size(); i++) {
        std::smatch m;
        if (std::regex_match(guide[i], m, marker)) {
            lastMarker = m[1];
            continue;
        }
        if (guide[i].rfind("```", 0) != 0) {
            if (!guide[i].empty()) lastMarker.clear();  // a marker names the block right below it
            continue;
        }
        Block block{static_cast<int>(i + 1), guide[i].substr(3), lastMarker, {}};
        for (i++; i < guide.size() && guide[i].rfind("```", 0) != 0; i++) block.lines.push_back(guide[i]);
        blocks.push_back(block);
        lastMarker.clear();
    }
    return blocks;
}

TEST(AdsGuide, EveryBlockIsAnExcerptOfAFileTheTestsRun) {
    const std::vector<Block> blocks = Blocks(Lines(kSource / "docs/ads-guide.md"));
    ASSERT_GE(blocks.size(), 10u);
    // Played by tests/package/AdSamplePackage.cmake (the sample and the guide's folder) or loaded
    // by the product's own tests (content/).
    const std::string played = Text(kSource / "tests/package/AdSamplePackage.cmake");
    for (const Block& b : blocks) {
        SCOPED_TRACE("the block at line " + std::to_string(b.line) + " of docs/ads-guide.md");
        if (b.language == "sh") {
            // Commands: every file of the repository they name exists.
            static const std::regex path(R"((?:examples|docs)/[\w./-]+)");
            for (const std::string& line : b.lines)
                for (std::sregex_iterator it(line.begin(), line.end(), path), end; it != end; ++it)
                    EXPECT_TRUE(std::filesystem::exists(kSource / it->str())) << it->str() << " does not exist";
            continue;
        }
        ASSERT_FALSE(b.marker.empty()) << "no <!-- file: PATH --> line right above it";
        const std::filesystem::path file = kSource / b.marker;
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << b.marker << " does not exist";
        const bool sample = b.marker.rfind("examples/ad-sample/", 0) == 0;
        const bool guideFile = b.marker.rfind("docs/guide/", 0) == 0;
        const bool content = b.marker.rfind("content/", 0) == 0;
        EXPECT_TRUE(sample || guideFile || content) << b.marker << " is not a file the tests build, load or play";
        if (guideFile) {
            EXPECT_NE(played.find(file.filename().string()), std::string::npos)
                << b.marker << " is not played by tests/package/AdSamplePackage.cmake";
        }
        EXPECT_TRUE(IsExcerpt(b.lines, Lines(file))) << "not, line for line, a part of " << b.marker;
    }
}

}  // namespace
