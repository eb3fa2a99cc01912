#include "engine/storage/PlayerPrefs.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/storage/StorageDatabase.h"

namespace engine {

using Query = StorageDatabase::Query;
using Outcome = StorageDatabase::Outcome;

namespace {

// What the database holds for a key, as last read or written.
struct Entry {
    enum class State { Absent, Value, Unreadable } state = State::Absent;
    int value = 0;
};

// The in-memory copy of the preferences read or written through this session's connection, so that
// reads of known keys cost no SQLite work and no allocation. Dropped whenever the connection is
// opened or closed, so a reopened or replaced database is read afresh. A failed write, or a read
// that failed, leaves the key out, and the next call asks the database again.
class PrefsCopy {
public:
    // The lock is recursive: a log sink called while a line is written may read a preference.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

    const Entry* Find(const std::string& key) {
        if (session_ != StorageDatabase::Session()) return nullptr;
        const auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    void Keep(const std::string& key, const Entry& entry, std::uint64_t session) {
        if (session != session_) {
            entries_.clear();
            session_ = session;
        }
        entries_[key] = entry;
    }
    void Forget(const std::string& key) { entries_.erase(key); }

private:
    std::recursive_mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t session_ = 0;
};

PrefsCopy& Copy() {
    static PrefsCopy copy;
    return copy;
}

// Reads the key from the database into the copy; the entry, or none when the read failed.
const Entry* Read(PrefsCopy& copy, const std::string& key) {
    StorageDatabase::Result result = StorageDatabase::Run(Query::GetInt, key);
    if (result.outcome == Outcome::Failed) {
        copy.Forget(key);
        return nullptr;
    }
    Entry entry;
    if (result.outcome == Outcome::Row) {
        const auto* value = std::get_if<std::int64_t>(&result.value);
        if (value == nullptr || *value < std::numeric_limits<int>::min() ||
            *value > std::numeric_limits<int>::max()) {
            entry.state = Entry::State::Unreadable;
        } else {
            entry.state = Entry::State::Value;
            entry.value = static_cast<int>(*value);
        }
    }
    copy.Keep(key, entry, result.session);
    return copy.Find(key);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    PrefsCopy& copy = Copy();
    auto lock = copy.Lock();
    const Entry* entry = copy.Find(key);
    if (entry == nullptr) entry = Read(copy, key);
    if (entry == nullptr || entry->state == Entry::State::Absent) return defaultValue;
    if (entry->state == Entry::State::Value) return entry->value;
    lock.unlock();
    Log::Error("storage: preference " + StorageDatabase::Quote(key) + " in " +
               StorageDatabase::Location() +
               " does not hold a 32-bit integer; the default is used and the stored value is"
               " kept");
    return defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    PrefsCopy& copy = Copy();
    auto lock = copy.Lock();
    const StorageDatabase::Result result =
        StorageDatabase::Run(Query::SetInt, key, std::int64_t{value});
    if (result.outcome == Outcome::Failed) copy.Forget(key);
    else copy.Keep(key, {Entry::State::Value, value}, result.session);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PrefsCopy& copy = Copy();
    auto lock = copy.Lock();
    const Entry* entry = copy.Find(key);
    if (entry == nullptr) entry = Read(copy, key);
    return entry != nullptr && entry->state != Entry::State::Absent;
}

void PlayerPrefs::Close() {
    StorageDatabase::Close();
}

}  // namespace engine
