#include "engine/data/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>  // Required for: strtod()
#include <limits>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/FloatText.h"
#include "engine/data/DataFileError.h"
#include "engine/data/RegularFile.h"

namespace engine {

namespace {

std::string TextOf(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = ReadRegularFile(file, JsonFile::kMaxFileBytes, error);
    if (!text) throw DataFileError({.file = file.string()}, error);
    return std::move(*text);
}

// A walk over JSON text that builds nothing and keeps one string member of the top-level object.
// It accepts only what the full parse accepts too, and is sure only of a plain subset: ASCII
// strings without \u escapes, numbers of at most 32 characters with at most two exponent digits,
// nesting within the limit, no member named twice in one object. Anything else (malformed or
// not) is left to the full parse, which gives the verdict and its message.
class QuickScan {
public:
    QuickScan(const std::string& text, std::string_view key, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), key_(key), maxDepth_(maxDepth) {}

    // true when the text is valid JSON of the plain subset; `found` then holds the member.
    bool Run() {
        if (!Value()) return false;
        Space();
        return p_ == end_;
    }
    std::optional<std::string> found;

private:
    static bool Digit(char c) { return c >= '0' && c <= '9'; }
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // At the opening quote; `plain`: no escapes in it.
    bool String(std::string_view& out, bool& plain) {
        const char* start = ++p_;
        plain = true;
        for (; p_ != end_; ++p_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out = std::string_view(start, static_cast<std::size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c < 0x20 || c >= 0x80) return false;
            if (c == '\\') {
                if (++p_ == end_) return false;
                switch (*p_) {
                    case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
                    default: return false;
                }
                plain = false;
            }
        }
        return false;
    }
    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
        p_ += word.size();
        return true;
    }
    bool Number() {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') ++p_;
        else if (Digit(*p_)) while (p_ != end_ && Digit(*p_)) ++p_;
        else return false;
        if (p_ != end_ && *p_ == '.') {
            if (++p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            const char* digits = p_;
            while (p_ != end_ && Digit(*p_)) ++p_;
            if (p_ == digits || p_ - digits > 2) return false;
        }
        return p_ - start <= 32;
    }
    bool Value() {
        Space();
        if (p_ == end_) return false;
        std::string_view ignored;
        bool plain = true;
        switch (*p_) {
            case '{': return Object();
            case '[': return Array();
            case '"': return String(ignored, plain);
            case 't': return Literal("true");
            case 'f': return Literal("false");
            case 'n': return Literal("null");
            default: return Number();
        }
    }
    // At the opening bracket of a level that closes with `close`: false when too deep. `more`:
    // something comes before the close (which, for an empty level, is read at once).
    bool Open(char close, bool& more) {
        if (++depth_ > maxDepth_) return false;
        ++p_;
        Space();
        more = p_ == end_ || *p_ != close;
        if (!more) Close();
        return true;
    }
    // After an element or a member: a ',' (more to come) or the level's close.
    bool Next(char close, bool& more) {
        Space();
        if (p_ == end_) return false;
        more = *p_ == ',';
        if (!more && *p_ != close) return false;
        if (more) ++p_;
        else Close();
        return true;
    }
    void Close() {
        ++p_;
        --depth_;
    }
    bool Array() {
        bool more = false;
        if (!Open(']', more)) return false;
        while (more)
            if (!Value() || !Next(']', more)) return false;
        return true;
    }
    bool Object() {
        bool more = false;
        if (!Open('}', more)) return false;
        // The member names of this object, above those of the objects it stands in.
        const size_t first = names_.size();
        while (more) {
            Space();
            if (p_ == end_ || *p_ != '"') return false;
            std::string_view name;
            bool plain = true;
            if (!String(name, plain)) return false;
            // Only plain names compare as written; a repeated one is the full parse's refusal.
            if (!plain || std::find(names_.begin() + static_cast<std::ptrdiff_t>(first), names_.end(), name) != names_.end())
                return false;
            names_.push_back(name);
            Space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            Space();
            // (No escape spells a letter but \u, which the walk leaves to the full parse.)
            if (depth_ == 1 && plain && name == key_) {
                // The last of repeated members counts, as for the full parse.
                found.reset();
                if (p_ != end_ && *p_ == '"') {
                    std::string_view value;
                    if (!String(value, plain) || !plain) return false;
                    found = std::string(value);
                } else if (!Value()) {
                    return false;
                }
            } else if (!Value()) {
                return false;
            }
            if (!Next('}', more)) return false;
        }
        names_.resize(first);
        return true;
    }

    const char* p_;
    const char* const end_;
    const std::string_view key_;
    const int maxDepth_;
    int depth_ = 0;
    std::vector<std::string_view> names_;
};

}  // namespace

nlohmann::json JsonFile::Read(const std::filesystem::path& file) { return Parse(TextOf(file), file.string()); }

std::optional<std::string> JsonFile::ReadTopLevelString(const std::filesystem::path& file, std::string_view key) {
    const std::string text = TextOf(file);
    QuickScan scan(text, key, kMaxDepth);
    if (scan.Run()) return std::move(scan.found);
    const nlohmann::json j = Parse(text, file.string());
    if (!j.is_object()) return std::nullopt;
    const auto member = j.find(std::string(key));
    if (member == j.end() || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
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

// Thrown by the parse callback at the first member whose name its object already has.
struct DuplicateMember {
    std::string name;
    size_t ordinal;  // how many member names came before it in the text
};

// The offset of the ordinal-th member name (from 0) in the text: the ordinal-th string that is
// followed by a colon. Only called for text that parsed up to that member.
size_t MemberNameAt(const std::string& text, size_t ordinal) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '"') continue;
        const size_t start = i;
        for (i++; i < text.size() && text[i] != '"'; i++)
            if (text[i] == '\\') i++;
        size_t after = i + 1;
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\n' || text[after] == '\r'))
            after++;
        if (after < text.size() && text[after] == ':' && seen++ == ordinal) return start;
    }
    return text.size();
}

}  // namespace

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& source) {
    // Checked before parsing, so that no value too deep to walk is ever built.
    if (std::optional<size_t> at = TooDeepAt(text, kMaxDepth))
        throw DataFileError({.file = source}, "nested deeper than " + std::to_string(kMaxDepth) + " levels at " +
                                                  LineAndColumn(text, *at));
    // A member named twice in one object is refused: the parser alone would keep the last one
    // silently (a second "fields" list would undo the first).
    std::vector<std::vector<std::string>> names;  // the member names of each open object
    size_t members = 0;
    const nlohmann::json::parser_callback_t check = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            names.emplace_back();
        } else if (event == Event::object_end) {
            names.pop_back();
        } else if (event == Event::key) {
            std::vector<std::string>& open = names.back();
            const std::string& name = parsed.get_ref<const std::string&>();
            if (std::find(open.begin(), open.end(), name) != open.end()) throw DuplicateMember{name, members};
            open.push_back(name);
            members++;
        }
        return true;
    };
    try {
        return nlohmann::json::parse(text, check);
    } catch (const DuplicateMember& d) {
        throw DataFileError({.file = source}, "malformed JSON at " + LineAndColumn(text, MemberNameAt(text, d.ordinal)) +
                                                  ": the member \"" + d.name + "\" is named twice in one object");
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
            // The double nearest to the float's shortest text: 0.1f is written 0.1. At the edge
            // of the range that text may stand beyond the largest float (3.4028235e+38): then the
            // float's own value is written, so that it reads back.
            const double shortest = std::strtod(engine::ShortestText(f).c_str(), nullptr);
            return std::abs(shortest) <= static_cast<double>(std::numeric_limits<float>::max()) ? shortest : d;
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
