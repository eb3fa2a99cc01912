#pragma once

#include <string>

namespace engine {

// The preference store: 32-bit signed integers by key, in the storage database of the data folder
// (see StorageDatabase). Keys are any text and are stored literally.
//
// Every write has been committed to the disk when SetInt returns, so a crash after it loses
// nothing. Values read or written are kept in memory, so reading a key again costs no SQLite work
// and allocates nothing; the copy is dropped when the database is closed or reopened (Close, a
// change of data folder), so another process's writes are seen from the next open on. Any thread
// (calls are serialised). Nothing throws: a failure is written to the log as an error and a read
// then gives the default.
class PlayerPrefs {
public:
    // The stored value, or defaultValue when the key was never written (or cannot be read).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);

    // Closes the database; the next call opens it again (from the data folder of that moment).
    // Closes the save-file records too, which live in the same database.
    static void Close();
};

}  // namespace engine
