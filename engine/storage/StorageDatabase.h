#pragma once

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The one SQLite connection behind PlayerPrefs and SaveFile: the file "prefs.sqlite" in the data
// folder, table "prefs" (key -> integer) and table "records" (key -> JSON text). Keys are stored
// as bytes, so any text (quotes, SQL, NUL characters) is a key of its own.
//
// Opened at the first query, in WAL mode with synchronous=FULL: a write has reached the disk when
// Run returns. Closed by Close and by DataFolder::Set. Any thread: calls are serialised by one
// lock; another process waits up to five seconds for a lock it holds.
//
// Failures are written to the log as errors and never thrown. A file that SQLite cannot read as a
// database, that fails its integrity check, or whose schema holds anything but the store's two
// tables as the store makes them (a trigger, an index, a constraint, another table or view), is
// moved aside with its journal files to
// "prefs.sqlite.corrupt-<n>" (what can still be read is copied into the fresh file). When the
// file can neither be opened nor moved aside, the session goes on with a database in memory, so
// that the game still reads back what it wrote, and the file is left as it was.
class StorageDatabase {
public:
    enum class Query { GetInt, SetInt, HasInt, GetRecord, SetRecord, HasRecord, DeleteRecord };
    enum class Outcome { Row, NoRow, Failed };

    // An SQL value: NULL, integer, real, or text/blob (as bytes).
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    struct Result {
        Outcome outcome = Outcome::NoRow;
        Value value;  // the first column of the first row, when there is one
        std::uint64_t session = 0;  // Session() while the query ran
    };

    static constexpr const char* kFileName = "prefs.sqlite";

    // Runs the query with key bound as its first parameter and value as its second (SetInt,
    // SetRecord). A failure has been written to the log when this returns Outcome::Failed.
    static Result Run(Query query, const std::string& key, const Value& value = {});

    // Called after every write (SetInt, SetRecord, DeleteRecord) that was committed, with the
    // write's query, key and value, once the database lock is released; the browser build keeps
    // the write in its journal and saves its data folder there. Set it before the first write,
    // from the main thread; an empty function removes it.
    using CommitListener = std::function<void(Query query, const std::string& key, const Value& value)>;
    static void SetCommitListener(CommitListener listener);
    // The 1.0 form: a listener told only that a write was committed.
    template <class Listener>
        requires std::invocable<Listener&> && (!std::invocable<Listener&, Query, const std::string&, const Value&>)
    static void SetCommitListener(Listener listener) {
        SetCommitListener(CommitListener([listener = std::move(listener)](Query, const std::string&, const Value&) mutable {
            listener();
        }));
    }

    // Closes the connection (a no-op when none is open); the next Run opens it again.
    static void Close();

    // Changes whenever a connection is opened or closed (Close, a change of data folder, a damaged
    // file moved aside at the next open), so a copy of what was read stays valid while it does not.
    // Any thread; no SQLite work.
    static std::uint64_t Session();

    // Where the data is for log lines: the database file, or a note that it is kept in memory.
    static std::string Location();

    // The key as a quoted, escaped string literal for log lines.
    static std::string Quote(std::string_view key);
};

}  // namespace engine
