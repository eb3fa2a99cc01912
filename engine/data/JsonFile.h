#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reading and writing the JSON text of scene, template and asset files. Any thread.
class JsonFile {
public:
    // How deeply arrays and objects may nest in any JSON the engine reads (the top level is 1).
    // Deeper text is refused: the walks that read, copy and compare values recurse.
    static constexpr int kMaxDepth = 128;
    // The largest file Read reads (the product's largest is about a tenth of a megabyte).
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    // The parsed file. Throws DataFileError for a file that cannot be read, is not a regular file
    // (a FIFO, a device, a folder), is larger than kMaxFileBytes, or that is not JSON, holds a
    // number too large for a double, names a member twice in one object, or nests deeper than
    // kMaxDepth (the message gives the line and column of the first bad character).
    static nlohmann::json Read(const std::filesystem::path& file);
    // The same for text held in memory; source names it in the error.
    static nlohmann::json Parse(const std::string& text, const std::string& source);
    // The string member `key` of the file's top-level object, read without building the
    // document (a quick check of the text, the full parse only for text it is not sure of):
    // nullopt when the text is not an object or that member is missing or not a string. Throws
    // DataFileError exactly as Read does for a file that cannot be read or is refused.
    static std::optional<std::string> ReadTopLevelString(const std::filesystem::path& file, std::string_view key);
    // Writes the value indented by two spaces, members in the value's own order. Throws
    // DataFileError when the file cannot be written.
    static void Write(const std::filesystem::path& file, const nlohmann::ordered_json& value);

    // The value ready for writing: members in the order given, and each number that is a float
    // widened to double written as the shortest text that reads back as the same float (0.1f as
    // 0.1, not 0.10000000149011612), so files stay readable and load back to the very same values.
    static nlohmann::ordered_json Tidy(const nlohmann::json& value);

    // How deeply the value's arrays and objects nest (0 for a number or a string); without
    // recursion, so any value can be measured.
    static int Depth(const nlohmann::json& value);
};

}  // namespace engine
