#include "engine/storage/StorageDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>  // Required for: Quote()
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Query = StorageDatabase::Query;
using Value = StorageDatabase::Value;

constexpr int kBusyTimeoutMilliseconds = 5000;

struct QueryText {
    const char* sql;
    const char* action;    // for log lines: "could not <action> <key>"
    const char* fallback;  // what the caller gets instead
};

// In the order of StorageDatabase::Query.
constexpr std::array<QueryText, 7> kQueries{{
    {"SELECT value FROM prefs WHERE key = ?1", "read preference", "the default is used"},
    {"INSERT INTO prefs(key, value) VALUES(?1, ?2)"
     " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
     "write preference", "the value is not stored"},
    {"SELECT 1 FROM prefs WHERE key = ?1", "look up preference", "it is reported as absent"},
    {"SELECT json FROM records WHERE key = ?1", "read record", "the default is used"},
    {"INSERT INTO records(key, json) VALUES(?1, ?2)"
     " ON CONFLICT(key) DO UPDATE SET json = excluded.json",
     "write record", "the record is not stored"},
    {"SELECT 1 FROM records WHERE key = ?1", "look up record", "it is reported as absent"},
    {"DELETE FROM records WHERE key = ?1", "delete record", "it is kept"},
}};

// WAL is remembered by the file; synchronous=FULL is per connection and makes every commit wait
// for the disk, so that a write survives a crash or a power cut once it has returned.
constexpr const char* kConnectionSetup =
    "PRAGMA journal_mode = WAL;"
    "PRAGMA synchronous = FULL;";
// Everything the store keeps in its file: a file holding anything else is not the store's.
constexpr const char* kTablesSetup =
    "CREATE TABLE IF NOT EXISTS prefs(key BLOB PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS records(key BLOB PRIMARY KEY, json TEXT NOT NULL) WITHOUT ROWID;";

// Lines for the log, written once the database lock has been released, so that a log sink on
// another thread that uses storage cannot deadlock against us.
class PendingLog {
public:
    PendingLog() = default;
    PendingLog(const PendingLog&) = delete;
    PendingLog& operator=(const PendingLog&) = delete;
    ~PendingLog() {
        for (const LogLine& line : lines_) Log::Write(line.level, line.text);
    }
    void Add(LogLevel level, std::string text) { lines_.push_back({level, std::move(text)}); }

private:
    std::vector<LogLine> lines_;
};

struct Connection {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, kQueries.size()> statements{};  // prepared at first use
    std::string location;

    void Close() {
        for (sqlite3_stmt*& statement : statements) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(db);
        db = nullptr;
        location.clear();
    }
};

struct DatabaseState {
    std::mutex mutex;
    Connection connection;
    std::atomic<std::uint64_t> session{0};
    ~DatabaseState() { connection.Close(); }
};

StorageDatabase::CommitListener& Listener() {
    static StorageDatabase::CommitListener listener;
    return listener;
}

DatabaseState& State() {
    static DatabaseState state;
    return state;
}

bool IsDamaged(int code) {
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

Value ColumnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return sqlite3_column_int64(statement, column);
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {  // text or blob, as bytes
            const void* bytes = sqlite3_column_blob(statement, column);
            int size = sqlite3_column_bytes(statement, column);
            return size > 0 ? std::string(static_cast<const char*>(bytes), size) : std::string();
        }
    }
}

int Bind(sqlite3_stmt* statement, int index, const Value& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value))
        return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value))
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC,
                                   SQLITE_UTF8);
    return sqlite3_bind_null(statement, index);
}

struct StepResult {
    int code;  // SQLITE_ROW, SQLITE_DONE or the error
    Value first;
    std::string error;
};

StepResult Execute(Connection& c, Query query, const std::string& key, const Value& value) {
    const auto index = static_cast<std::size_t>(query);
    sqlite3_stmt*& statement = c.statements[index];
    if (statement == nullptr) {
        int code = sqlite3_prepare_v3(c.db, kQueries[index].sql, -1, SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
        if (code != SQLITE_OK) return {code, {}, sqlite3_errmsg(c.db)};
    }
    // The key is bound as a blob: compared byte for byte, whatever characters it holds.
    StepResult result{
        sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC), {}, {}};
    if (result.code == SQLITE_OK && sqlite3_bind_parameter_count(statement) >= 2)
        result.code = Bind(statement, 2, value);
    if (result.code == SQLITE_OK) result.code = sqlite3_step(statement);
    if (result.code == SQLITE_ROW)
        result.first = ColumnValue(statement, 0);
    else if (result.code != SQLITE_DONE)
        result.error = sqlite3_errmsg(c.db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result;
}

// "PRAGMA quick_check" reads every page of the file and answers "ok" or names the damage.
int QuickCheck(sqlite3* db, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    if (code == SQLITE_ROW) {
        auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (verdict != nullptr && std::string_view(verdict) == "ok") {
            code = SQLITE_OK;
        } else {
            code = SQLITE_CORRUPT;
            error = verdict != nullptr ? verdict : "the integrity check failed";
        }
    } else if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return code;
}

// Opens the file and checks that it is an intact database. db is set even on failure (an
// SQLITE_CORRUPT file can still be read from); the caller closes it.
int OpenChecked(const fs::path& file, sqlite3*& db, std::string& error) {
    int code =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code == SQLITE_OK) code = sqlite3_busy_timeout(db, kBusyTimeoutMilliseconds);
    // Until the file has passed its check, closing must not fold the WAL into it: for a file that
    // is no database, SQLite would empty a WAL it found beside it.
    if (code == SQLITE_OK)
        code = sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (code == SQLITE_OK) code = QuickCheck(db, error);
    if (code == SQLITE_OK)
        return sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (error.empty()) error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return code;
}

int Run(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) error = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return code;
}

int Setup(sqlite3* db, std::string& error) {
    int code = Run(db, kConnectionSetup, error);
    return code == SQLITE_OK ? Run(db, kTablesSetup, error) : code;
}

// The columns each table of kTablesSetup must have, in order, for the queries to read and write it.
struct ExpectedColumn {
    const char* name;
    const char* type;
    bool key;
};
struct ExpectedTable {
    const char* name;
    std::array<ExpectedColumn, 2> columns;
};
constexpr std::array<ExpectedTable, 2> kTables{{
    {"prefs", {{{"key", "BLOB", true}, {"value", "INTEGER", false}}}},
    {"records", {{{"key", "BLOB", true}, {"json", "TEXT", false}}}},
}};

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? text : "";
}

// An entry of a file's schema: a table, index, view or trigger and the statement that made it.
struct SchemaEntry {
    std::string type;
    std::string name;
    std::string sql;
    bool operator==(const SchemaEntry&) const = default;
};

std::vector<SchemaEntry> SchemaEntries(sqlite3* db) {
    std::vector<SchemaEntry> entries;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &statement,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            entries.push_back({ColumnText(statement, 0), ColumnText(statement, 1), ColumnText(statement, 2)});
    }
    sqlite3_finalize(statement);
    return entries;
}

// The schema entries of a file the store has set up, as SQLite records them.
const std::vector<SchemaEntry>& StoreSchema() {
    static const std::vector<SchemaEntry> entries = [] {
        sqlite3* db = nullptr;
        std::string error;
        std::vector<SchemaEntry> made;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
            Run(db, kTablesSetup, error) == SQLITE_OK)
            made = SchemaEntries(db);
        sqlite3_close(db);
        return made;
    }();
    return entries;
}

// Beyond the columns: a trigger, an index, a constraint or another table, view or option in the
// file would change what the store's queries do (a trigger can undo every write), so every entry
// of the file's schema must be one the store makes, word for word. An entry the store makes that
// the file lacks is fine: Setup creates it.
std::string SchemaEntriesProblem(sqlite3* db) {
    const std::vector<SchemaEntry>& own = StoreSchema();
    for (const SchemaEntry& entry : SchemaEntries(db)) {
        if (std::find(own.begin(), own.end(), entry) != own.end()) continue;
        const auto sameName = std::find_if(own.begin(), own.end(), [&](const SchemaEntry& e) {
            return e.type == entry.type && e.name == entry.name;
        });
        if (sameName != own.end())
            return entry.type + " \"" + entry.name + "\" is made by \"" + entry.sql + "\", not by \"" +
                   sameName->sql + "\"";
        return "it also holds the " + entry.type + " \"" + entry.name + "\"";
    }
    return {};
}

// What keeps the file's tables from being the store's, or nothing when they are (a table that is
// missing is created by Setup). A file written by another program can hold a view, another
// column type, a column more or one less under the same names; every later write would fail.
std::string SchemaProblem(sqlite3* db) {
    for (const ExpectedTable& table : kTables) {
        sqlite3_stmt* statement = nullptr;
        std::string kind;
        if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, table.name, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) kind = ColumnText(statement, 0);
        }
        sqlite3_finalize(statement);
        if (kind.empty()) continue;
        if (kind != "table") return "\"" + std::string(table.name) + "\" is a " + kind + ", not a table";

        // Rows of cid, name, type, notnull, dflt_value, pk.
        const std::string pragma = "PRAGMA table_info(" + std::string(table.name) + ")";
        std::string columns;
        std::size_t count = 0;
        bool matches = true;
        statement = nullptr;
        if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            for (; sqlite3_step(statement) == SQLITE_ROW; ++count) {
                const std::string name = ColumnText(statement, 1);
                const std::string type = ColumnText(statement, 2);
                const bool key = sqlite3_column_int(statement, 5) > 0;
                columns += (count == 0 ? "" : ", ") + name + " " + type;
                matches = matches && count < table.columns.size() && SameText(name, table.columns[count].name) &&
                          SameText(type, table.columns[count].type) && key == table.columns[count].key;
            }
        }
        sqlite3_finalize(statement);
        if (!matches || count != table.columns.size())
            return "table \"" + std::string(table.name) + "\" has the columns (" + columns + "), not (" +
                   table.columns[0].name + " " + table.columns[0].type + " PRIMARY KEY, " + table.columns[1].name +
                   " " + table.columns[1].type + ")";
    }
    return SchemaEntriesProblem(db);
}


// The rows of a damaged file that can still be read, up to the first damaged page of each table.
struct Salvage {
    std::vector<std::pair<std::string, Value>> prefs;
    std::vector<std::pair<std::string, Value>> records;

    static Salvage Read(sqlite3* db) {
        Salvage salvage;
        ReadRows(db, "SELECT CAST(key AS BLOB), value FROM prefs", salvage.prefs);
        ReadRows(db, "SELECT CAST(key AS BLOB), json FROM records", salvage.records);
        return salvage;
    }

    std::size_t Count() const { return prefs.size() + records.size(); }

    // Copies the rows into the connection in one transaction; returns how many were not copied.
    std::size_t WriteTo(Connection& c) const {
        if (Count() == 0) return 0;
        std::size_t failed = 0;
        sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : prefs)
            failed += Execute(c, Query::SetInt, key, value).code != SQLITE_DONE;
        for (const auto& [key, value] : records)
            failed += Execute(c, Query::SetRecord, key, value).code != SQLITE_DONE;
        if (sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
            failed = Count();
        }
        return failed;
    }

private:
    static void ReadRows(sqlite3* db, const char* sql,
                         std::vector<std::pair<std::string, Value>>& rows) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Value key = ColumnValue(statement, 0);
                if (auto* bytes = std::get_if<std::string>(&key))
                    rows.emplace_back(std::move(*bytes), ColumnValue(statement, 1));
            }
        }
        sqlite3_finalize(statement);
    }
};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool Present(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Renames the file and its journal files to "<file>.corrupt-<n>", n the first number none of them
// uses. All or nothing: no file is overwritten, and none is separated from its journal.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    static const std::array<std::string, 4> kSuffixes{"", "-wal", "-shm", "-journal"};
    fs::path target;
    for (int n = 1;; ++n) {
        target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = false;
        for (const std::string& suffix : kSuffixes)
            taken = taken || Present(WithSuffix(target, suffix));
        if (!taken) break;
    }
    std::vector<std::pair<fs::path, fs::path>> moved;
    for (const std::string& suffix : kSuffixes) {
        fs::path from = WithSuffix(file, suffix);
        if (!Present(from)) continue;
        fs::path to = WithSuffix(target, suffix);
        std::error_code code;
        fs::rename(from, to, code);
        if (code) {
            error = "renaming " + from.string() + " failed: " + code.message();
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                fs::rename(it->second, it->first, code);
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    return target;
}

void Open(Connection& c, PendingLog& log) {
    const fs::path folder = DataFolder::Get();
    const fs::path file = folder / StorageDatabase::kFileName;
    std::string error;
    int code = OpenChecked(file, c.db, error);

    Salvage salvage;
    // A damaged file, or one whose tables are not the store's, is kept aside for whoever wants
    // to look at it, and a fresh file takes its place.
    std::string wrongSchema = code == SQLITE_OK ? SchemaProblem(c.db) : "";
    if (IsDamaged(code) || !wrongSchema.empty()) {
        if ((code & 0xff) == SQLITE_CORRUPT) salvage = Salvage::Read(c.db);
        c.Close();
        const std::string what = wrongSchema.empty() ? "is damaged (" + error + ")"
                                                     : "does not hold the store's tables (" + wrongSchema + ")";
        std::string moveError;
        if (std::optional<fs::path> moved = MoveAside(file, moveError)) {
            std::string line = "storage: " + file.string() + " " + what + "; it was moved to " +
                               moved->string() + " and a fresh database is used";
            if (salvage.Count() > 0)
                line += ", holding the " + std::to_string(salvage.Count()) +
                        " entries that could still be read from it";
            log.Add(LogLevel::Error, line);
            error.clear();
            code = OpenChecked(file, c.db, error);
        } else {
            if (!wrongSchema.empty()) {
                error = wrongSchema;
                code = SQLITE_ERROR;
            }
            error += "; it could not be moved aside: " + moveError;
        }
    }
    if (code == SQLITE_OK) code = Setup(c.db, error);
    if (code == SQLITE_OK) {
        c.location = file.string();
        log.Add(LogLevel::Info, "storage: preferences and records in " + c.location);
    } else {
        c.Close();
        if ((code & 0xff) == SQLITE_CANTOPEN && !fs::is_directory(folder))
            error += "; the data folder " + folder.string() + " could not be created";
        log.Add(LogLevel::Error, "storage: cannot use " + file.string() + " (" + error + "); " +
                                     (Present(file) ? "it is left as it is, and " : "") +
                                     "preferences and records are kept in memory until storage"
                                     " is closed");
        sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Setup(c.db, error);
        c.location = "memory (in place of " + file.string() + ")";
    }
    if (std::size_t failed = salvage.WriteTo(c); failed > 0)
        log.Add(LogLevel::Error, "storage: " + std::to_string(failed) + " of the " +
                                     std::to_string(salvage.Count()) +
                                     " entries read from the damaged file could not be copied"
                                     " into " +
                                     c.location);
}

}  // namespace

StorageDatabase::Result StorageDatabase::Run(Query query, const std::string& key,
                                             const Value& value) {
    PendingLog log;  // declared before the lock, so written after it is released
    Result result;
    {
        DatabaseState& s = State();
        std::lock_guard lock(s.mutex);
        Connection& c = s.connection;
        if (c.db == nullptr) {
            Open(c, log);
            s.session.fetch_add(1);
        }

        const std::uint64_t session = s.session.load();
        StepResult step = Execute(c, query, key, value);
        if (step.code == SQLITE_ROW) {
            result = {Outcome::Row, std::move(step.first), session};
        } else if (step.code == SQLITE_DONE) {
            result = {Outcome::NoRow, {}, session};
        } else {
            const QueryText& text = kQueries[static_cast<std::size_t>(query)];
            log.Add(LogLevel::Error, std::string("storage: could not ") + text.action + " " +
                                         Quote(key) + " in " + c.location + ": " + step.error +
                                         "; " + text.fallback);
            return {Outcome::Failed, {}, session};
        }
    }
    // Outside the lock, so that the listener may use the store.
    const bool write = query == Query::SetInt || query == Query::SetRecord ||
                       query == Query::DeleteRecord;
    if (write && Listener()) Listener()(query, key, value);
    return result;
}

void StorageDatabase::SetCommitListener(CommitListener listener) {
    Listener() = std::move(listener);
}

void StorageDatabase::Close() {
    DatabaseState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.connection.db != nullptr) s.session.fetch_add(1);
    s.connection.Close();
}

std::uint64_t StorageDatabase::Session() { return State().session.load(); }

std::string StorageDatabase::Location() {
    DatabaseState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.connection.db != nullptr) return s.connection.location;
    return (DataFolder::Get() / kFileName).string();
}

std::string StorageDatabase::Quote(std::string_view key) {
    return nlohmann::json(std::string(key))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
