#include "engine/data/JsonFile.h"

#include <algorithm>
#include <cstdlib>  // Required for: strtod()
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/FloatText.h"
#include "engine/data/DataFileError.h"

namespace engine {

nlohmann::json JsonFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataFileError({.file = file.string()}, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

namespace {

std::string LineAndColumn(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    int column = 1;
    for (size_t i = 0; i < offset; i++) {
        if (text[i] == '\n') {
            line++;
            column = 1;
        } else {
            column++;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first bracket that opens a level deeper than the limit, if any. Strings are
// skipped, so brackets inside them do not count.
std::optional<size_t> TooDeepAt(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); i++) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') i++;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            depth--;
        }
    }
    return std::nullopt;
}

}  // namespace

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& source) {
    // Checked before parsing, so that no value too deep to walk is ever built.
    if (std::optional<size_t> at = TooDeepAt(text, kMaxDepth))
        throw DataFileError({.file = source}, "nested deeper than " + std::to_string(kMaxDepth) + " levels at " +
                                                  LineAndColumn(text, *at));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser reports a byte offset (1-based); designers look for a line and a column.
        const size_t offset = e.byte == 0 ? 0 : e.byte - 1;
        std::string detail = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        if (size_t colon = detail.find(": "); colon != std::string::npos) detail = detail.substr(colon + 2);
        throw DataFileError({.file = source}, "malformed JSON at " + LineAndColumn(text, offset) + ": " + detail);
    } catch (const nlohmann::json::exception& e) {
        // "[json.exception.out_of_range.406] number overflow parsing '1e400'": the number's text
        // is quoted, which is enough to find where it stands.
        std::string detail = e.what();
        if (size_t bracket = detail.find("] "); bracket != std::string::npos) detail = detail.substr(bracket + 2);
        std::string where;
        const size_t open = detail.find('\'');
        const size_t close = detail.rfind('\'');
        if (open != std::string::npos && close > open + 1)
            if (size_t at = text.find(detail.substr(open + 1, close - open - 1)); at != std::string::npos)
                where = " at " + LineAndColumn(text, at);
        throw DataFileError({.file = source}, "malformed JSON" + where + ": " + detail);
    }
}

void JsonFile::Write(const std::filesystem::path& file, const nlohmann::ordered_json& value) {
    // Written beside the file and then renamed over it, so that a failed write leaves the old file
    // whole instead of a truncated one.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (out) out << value.dump(2) << '\n';
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw DataFileError({.file = file.string()}, "cannot be written");
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw DataFileError({.file = file.string()}, "cannot be written");
    }
}

nlohmann::ordered_json JsonFile::Tidy(const nlohmann::json& j) {
    using Kind = nlohmann::json::value_t;
    switch (j.type()) {
        case Kind::object: {
            nlohmann::ordered_json o = nlohmann::ordered_json::object();
            for (auto it = j.begin(); it != j.end(); ++it) o[it.key()] = Tidy(it.value());
            return o;
        }
        case Kind::array: {
            nlohmann::ordered_json a = nlohmann::ordered_json::array();
            for (const auto& v : j) a.push_back(Tidy(v));
            return a;
        }
        case Kind::number_float: {
            const double d = j.get<double>();
            const float f = static_cast<float>(d);
            if (static_cast<double>(f) != d) return d;
            // The double nearest to the float's shortest text: 0.1f is written 0.1.
            return std::strtod(engine::ShortestText(f).c_str(), nullptr);
        }
        case Kind::number_integer: return j.get<int64_t>();
        case Kind::number_unsigned: return j.get<uint64_t>();
        case Kind::boolean: return j.get<bool>();
        case Kind::string: return j.get<std::string>();
        default: return nullptr;
    }
}

int JsonFile::Depth(const nlohmann::json& value) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        auto [v, depth] = pending.back();
        pending.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const auto& item : *v) pending.emplace_back(&item, depth + 1);
    }
    return deepest;
}

}  // namespace engine
