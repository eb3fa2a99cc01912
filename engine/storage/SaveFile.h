#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// The save-file library: whole records as JSON text by key, in the storage database of the data
// folder (see StorageDatabase), beside the preferences. Keys are any text and are stored literally.
//
// Loading merges the stored record over the caller's default: when both are objects, each stored
// member replaces the default's, member objects merging the same way, so a record saved before a
// member existed keeps the default's value for it; members the default lacks are kept. When the
// default is not an object, the stored value is returned as it is.
//
// A save has been committed to the disk when Save returns. Any thread (calls are serialised).
// Nothing throws: a failure is written to the log as an error naming the key; a load then gives
// the default and leaves the stored text as it was, a save leaves the previous record in place.
class SaveFile {
public:
    static void Save(const std::string& key, const nlohmann::json& record);
    static nlohmann::json Load(const std::string& key, const nlohmann::json& defaultValue);
    static bool Exists(const std::string& key);
    static void Delete(const std::string& key);

    // Records of any type T that nlohmann::json converts (to_json/from_json found by ADL).
    template <class T>
    static void Save(const std::string& key, const T& record) {
        nlohmann::json converted;
        // A user's to_json may throw anything; a failed save must not reach the game.
        try {
            converted = record;
        } catch (const std::exception& e) {
            ReportConversionFailure(key, "not saved: it cannot be converted to JSON", e);
            return;
        }
        Save(key, converted);
    }

    template <class T>
    static T Load(const std::string& key, const T& defaultValue) {
        nlohmann::json fallback;
        std::optional<nlohmann::json> merged;
        // As above, for the user's to_json and from_json: bad stored data gives the default.
        try {
            fallback = defaultValue;
            merged = LoadMerged(key, fallback);
            if (merged) return merged->template get<T>();
        } catch (const std::exception& e) {
            ReportConversionFailure(key,
                                    "cannot be read as the caller's type; the default is used and"
                                    " the stored text is kept",
                                    e);
        }
        return defaultValue;
    }

private:
    // The stored record merged over the default; none when the key is absent or the stored
    // record cannot be used (reported to the log).
    static std::optional<nlohmann::json> LoadMerged(const std::string& key,
                                                    const nlohmann::json& defaultValue);
    static void ReportConversionFailure(const std::string& key, const char* what,
                                        const std::exception& error);
};

}  // namespace engine
