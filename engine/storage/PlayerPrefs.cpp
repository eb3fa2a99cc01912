#include "engine/storage/PlayerPrefs.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/StorageDatabase.h"

namespace engine {

using Query = StorageDatabase::Query;
using Outcome = StorageDatabase::Outcome;

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    StorageDatabase::Result result = StorageDatabase::Run(Query::GetInt, key);
    if (result.outcome != Outcome::Row) return defaultValue;
    const auto* value = std::get_if<std::int64_t>(&result.value);
    if (value == nullptr || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max()) {
        Log::Error("storage: preference " + StorageDatabase::Quote(key) + " in " +
                   StorageDatabase::Location() +
                   " does not hold a 32-bit integer; the default is used and the stored value is"
                   " kept");
        return defaultValue;
    }
    return static_cast<int>(*value);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    StorageDatabase::Run(Query::SetInt, key, std::int64_t{value});
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return StorageDatabase::Run(Query::HasInt, key).outcome == Outcome::Row;
}

void PlayerPrefs::Close() {
    StorageDatabase::Close();
}

}  // namespace engine
