#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A second, plain SQLite connection to the storage file, for tests that tamper with what is
// stored behind the store's back. Keys are bound as blobs, the way the store keeps them.
class RawDatabase {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file;
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << sql << ": " << (message ? message : "");
        sqlite3_free(message);
    }

    // Runs sql with ?1 = key (as a blob) and ?2 = text; returns the first column of the first
    // row as bytes, if there is one.
    std::optional<std::string> Query(const std::string& sql, const std::string& key,
                                     const std::optional<std::string>& text = std::nullopt) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_bind_blob(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (text)
            sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()),
                              SQLITE_STATIC);
        std::optional<std::string> first;
        int code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            auto bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            first = std::string(bytes ? bytes : "", sqlite3_column_bytes(statement, 0));
        } else {
            EXPECT_EQ(code, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
        }
        sqlite3_finalize(statement);
        return first;
    }

    std::optional<std::string> RecordText(const std::string& key) {
        return Query("SELECT json FROM records WHERE key = ?1", key);
    }
    void PutRecordText(const std::string& key, const std::string& text) {
        Query("INSERT OR REPLACE INTO records(key, json) VALUES(?1, ?2)", key, text);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine
