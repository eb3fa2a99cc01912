#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageDatabase.h"

namespace engine {

// A committed write of the storage database as one line of text, and back. The browser page keeps
// the lines of the writes its last finished save of the data folder may not hold (in the page's
// localStorage, written at once) and replays them at the next start, so that a write survives a
// reload or a closed tab even while the asynchronous save is still running.
//
// Replaying is safe whatever the saved database already holds: every write sets or deletes one
// key outright, so the lines replayed in their order leave each key as the last of them did.
// A line is printable ASCII (keys and records as hexadecimal bytes), without a line break.
struct StoredWrite {
    StorageDatabase::Query query =
        StorageDatabase::Query::SetInt;  // SetInt, SetRecord or DeleteRecord
    std::string key;
    StorageDatabase::Value value;
};

class WriteJournal {
  public:
    // The write as a line; a query that does not write gives an empty line.
    static std::string Line(StorageDatabase::Query query, const std::string& key,
                            const StorageDatabase::Value& value);
    // The write of a line, or nothing with the reason in error.
    static std::optional<StoredWrite> Parse(std::string_view line, std::string& error);
    // Runs the write of each line of text ('\n' between lines) in order and returns how many were
    // stored. A line that cannot be read is skipped with a warning, a write that fails is logged
    // by the store.
    static int Replay(std::string_view text);
};

}  // namespace engine
