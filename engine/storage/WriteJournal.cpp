/*
 * Turns writes to the store into lines of text and back, so that they can be kept outside the
 * database and applied again. Line encodes one write as a compact JSON array, Parse checks such a
 * line and rebuilds the write, and Replay splits a whole text at its newlines and passes each
 * write it can parse to StorageDatabase::Run. Nothing is kept between calls. Line and Parse must
 * change together, since Replay skips whatever Parse rejects.
 */
#include "engine/storage/WriteJournal.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Query = StorageDatabase::Query;
using json = nlohmann::json;

struct WriteName {
    Query query;
    const char* name;
};
// The names are part of the line format: after renaming one, Parse refuses lines written under the
// old name. Entries are found by value, so their order is free.
constexpr std::array<WriteName, 3> kWrites{{
    {Query::SetInt, "SetInt"},
    {Query::SetRecord, "SetRecord"},
    {Query::DeleteRecord, "DeleteRecord"},
}};

// Keys and texts may hold arbitrary bytes, while a JSON string must be UTF-8 or dump() throws; hex
// digits avoid that.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned, so that a byte from 0x80 up cannot become a negative index: 0xe9 gives digits 14
    // and 9, "e9".
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::optional<std::string> Bytes(const std::string& hex) {
    // An even length also keeps hex[i + 1] below in range. An empty text passes and yields empty
    // bytes, not a failure.
    if (hex.size() % 2 != 0) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "4a" gives 4 * 16 + 10 = 74. Uppercase digits are refused, as Hex writes lowercase.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace

// A line is a JSON array: the write's name, the key's bytes, and the value (an integer, a number,
// the bytes of a text as a string, or nothing): ["SetInt","43757272656e6379",1000].
std::string WriteJournal::Line(Query query, const std::string& key,
                               const StorageDatabase::Value& value) {
    const char* name = nullptr;
    for (const WriteName& w : kWrites)
        if (w.query == query) name = w.name;
    // A query that only reads has no line; Replay passes over the empty text.
    if (name == nullptr) return {};
    json line = json::array({name, Hex(key)});
    if (const auto* i = std::get_if<std::int64_t>(&value))
        line.push_back(*i);
    else if (const auto* d = std::get_if<double>(&value))
        line.push_back(*d);
    else if (const auto* s = std::get_if<std::string>(&value))
        line.push_back(Hex(*s));
    // Without an indent dump() puts no newline in the result, which Replay relies on to find where
    // a line ends.
    return line.dump();
}

std::optional<StoredWrite> WriteJournal::Parse(std::string_view line, std::string& error) {
    // With exceptions off, malformed text such as a line cut short gives a discarded value, which
    // fails the array test below.
    const json parsed = json::parse(line, nullptr, false);
    if (!parsed.is_array() || parsed.size() < 2 || parsed.size() > 3 || !parsed[0].is_string() ||
        !parsed[1].is_string()) {
        error = "it is not a journal line";
        return std::nullopt;
    }
    StoredWrite write;
    const std::string& name = parsed[0].get_ref<const std::string&>();
    bool known = false;
    for (const WriteName& w : kWrites)
        if (name == w.name) {
            write.query = w.query;
            known = true;
        }
    if (!known) {
        error = "\"" + name + "\" is no write";
        return std::nullopt;
    }
    std::optional<std::string> key = Bytes(parsed[1].get_ref<const std::string&>());
    if (!key) {
        error = "its key is not hexadecimal bytes";
        return std::nullopt;
    }
    write.key = std::move(*key);
    if (parsed.size() == 3) {
        const json& value = parsed[2];
        if (value.is_number_integer()) {
            write.value = value.get<std::int64_t>();
        } else if (value.is_number_float()) {
            write.value = value.get<double>();
        } else if (value.is_string()) {
            std::optional<std::string> bytes = Bytes(value.get_ref<const std::string&>());
            if (!bytes) {
                error = "its value is not hexadecimal bytes";
                return std::nullopt;
            }
            write.value = std::move(*bytes);
        } else {
            error = "its value is neither a number nor bytes";
            return std::nullopt;
        }
    }
    // A line of two elements leaves the value as monostate, which is right for a deletion alone.
    const bool wantsValue = write.query != Query::DeleteRecord;
    const bool hasValue = !std::holds_alternative<std::monostate>(write.value);
    if (wantsValue != hasValue) {
        error = wantsValue ? "it has no value" : "a deletion has no value";
        return std::nullopt;
    }
    if (write.query == Query::SetInt && !std::holds_alternative<std::int64_t>(write.value)) {
        error = "a preference's value is an integer";
        return std::nullopt;
    }
    if (write.query == Query::SetRecord && !std::holds_alternative<std::string>(write.value)) {
        error = "a record's value is text";
        return std::nullopt;
    }
    return write;
}

int WriteJournal::Replay(std::string_view text) {
    int stored = 0, number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank lines count too, so the number in the warning matches the line's place in the
        // text.
        ++number;
        if (line.empty()) continue;
        std::string error;
        std::optional<StoredWrite> write = Parse(line, error);
        if (!write) {
            Log::Warning("storage: line " + std::to_string(number) +
                         " of the write journal is skipped: " + error);
            continue;
        }
        // A write that succeeds returns no row, so success is anything but Failed; deleting an
        // absent record counts as stored. Run also calls the commit listener, if one is set, for
        // each replayed write.
        if (StorageDatabase::Run(write->query, write->key, write->value).outcome !=
            StorageDatabase::Outcome::Failed)
            ++stored;
    }
    return stored;
}

}  // namespace engine
