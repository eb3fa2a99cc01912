/*
 * Turns records into JSON text for the storage database and back. A save checks the nesting depth,
 * serialises, then hands the text to StorageDatabase::Run; a load fetches the text, parses it and
 * lays it over a copy of the caller's default. LoadMerged does that work for Load here and for the
 * typed Load in the header, and its empty result makes both fall back to the default. Nothing is
 * cached here, so each load queries the database.
 */
#include "engine/storage/SaveFile.h"

#include "engine/core/Log.h"
#include "engine/data/DataFileError.h"
#include "engine/data/JsonFile.h"
#include "engine/storage/StorageDatabase.h"

namespace engine {
namespace {

using nlohmann::json;
using Query = StorageDatabase::Query;
using Outcome = StorageDatabase::Outcome;

// Stored members replace the target's, except that two objects merge member by member.
void MergeOver(json& target, const json& stored) {
    // With a default of {"a":{"x":1,"y":2}}, a stored {"a":{"x":5}} gives {"a":{"x":5,"y":2}}.
    // Arrays are replaced whole, and a stored null replaces the default too.
    for (const auto& [name, value] : stored.items()) {
        auto it = target.find(name);
        if (it != target.end() && it->is_object() && value.is_object())
            MergeOver(*it, value);
        else
            target[name] = value;
    }
}

void ReportUnusable(const std::string& key, const std::string& problem) {
    // Location takes the database's non-recursive lock, so this must be called only after Run has
    // returned.
    Log::Error("storage: record " + StorageDatabase::Quote(key) + " in " +
               StorageDatabase::Location() + " " + problem +
               "; the default is used and the stored text is kept");
}

}  // namespace

void SaveFile::Save(const std::string& key, const json& record) {
    // A deeper record could not be loaded back.
    if (JsonFile::Depth(record) > JsonFile::kMaxDepth) {
        Log::Error("storage: record " + StorageDatabase::Quote(key) + " not saved: it nests deeper than " +
                   std::to_string(JsonFile::kMaxDepth) + " levels");
        return;
    }
    std::string text;
    try {
        text = record.dump();  // throws on strings that are not UTF-8
    } catch (const json::exception& e) {
        Log::Error("storage: record " + StorageDatabase::Quote(key) +
                   " not saved: it cannot be written as JSON (" + e.what() + ")");
        return;
    }
    // The result can be ignored because Run logs its own failures.
    StorageDatabase::Run(Query::SetRecord, key, std::move(text));
}

json SaveFile::Load(const std::string& key, const json& defaultValue) {
    return LoadMerged(key, defaultValue).value_or(defaultValue);
}

bool SaveFile::Exists(const std::string& key) {
    // True even for a record whose text Load would reject; a failed query counts as absent.
    return StorageDatabase::Run(Query::HasRecord, key).outcome == Outcome::Row;
}

void SaveFile::Delete(const std::string& key) {
    // Deleting an absent key is no error, and the commit listener still runs.
    StorageDatabase::Run(Query::DeleteRecord, key);
}

std::optional<json> SaveFile::LoadMerged(const std::string& key, const json& defaultValue) {
    StorageDatabase::Result result = StorageDatabase::Run(Query::GetRecord, key);
    // An absent key and a failed query both end here, the latter already logged by Run.
    if (result.outcome != Outcome::Row) return std::nullopt;
    const auto* text = std::get_if<std::string>(&result.value);
    if (text == nullptr) {
        ReportUnusable(key, "is not text");
        return std::nullopt;
    }
    json stored;
    try {
        stored = JsonFile::Parse(*text, key);
    } catch (const DataFileError& e) {
        ReportUnusable(key, "is not valid JSON (" + e.Reason() + ")");
        return std::nullopt;
    }
    if (!defaultValue.is_object()) return stored;
    if (!stored.is_object()) {
        ReportUnusable(key, "is a JSON " + std::string(stored.type_name()) + ", not an object");
        return std::nullopt;
    }
    json merged = defaultValue;
    MergeOver(merged, stored);
    return merged;
}

void SaveFile::ReportConversionFailure(const std::string& key, const char* what,
                                       const std::exception& error) {
    Log::Error("storage: record " + StorageDatabase::Quote(key) + " " + what + " (" + error.what() +
               ")");
}

}  // namespace engine
