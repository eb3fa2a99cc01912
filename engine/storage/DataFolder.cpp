#include "engine/storage/DataFolder.h"

#include <cstdlib>  // Required for: std::getenv()
#include <mutex>
#include <system_error>

#include "engine/storage/StorageDatabase.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct FolderState {
    std::mutex mutex;
    fs::path explicitFolder;
};

FolderState& State() {
    static FolderState state;
    return state;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Absolute and without "." or ".." parts or a trailing separator, for comparisons and log lines.
fs::path Absolute(const fs::path& folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    if (error) absolute = folder;
    absolute = absolute.lexically_normal();
    if (!absolute.has_filename() && absolute != absolute.root_path())
        absolute = absolute.parent_path();
    return absolute;
}

fs::path FromEnvironment() {
    if (const char* folder = NonEmptyVariable("THRONE_DATA_DIR")) return Absolute(folder);
    // The XDG base directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = NonEmptyVariable("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return Absolute(fs::path(xdg) / "ThroneTrouble");
    if (const char* home = NonEmptyVariable("HOME"))
        return Absolute(fs::path(home) / ".local" / "share" / "ThroneTrouble");
    return Absolute("ThroneTrouble");
}

}  // namespace

fs::path DataFolder::Get() {
    fs::path folder;
    {
        FolderState& s = State();
        std::lock_guard lock(s.mutex);
        folder = s.explicitFolder;
    }
    if (folder.empty()) folder = FromEnvironment();
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

void DataFolder::Set(const fs::path& folder) {
    {
        FolderState& s = State();
        std::lock_guard lock(s.mutex);
        s.explicitFolder = folder.empty() ? fs::path() : Absolute(folder);
    }
    // Outside the folder lock: opening the database takes the database lock, then asks Get.
    StorageDatabase::Close();
}

}  // namespace engine
