#pragma once

#include <filesystem>

namespace engine {

// The folder where persistent data lives (the preference store and save-file records).
//
// Resolution, first match wins: the folder given to Set (the runner passes its --data-dir option
// here); the environment variable THRONE_DATA_DIR; $XDG_DATA_HOME/ThroneTrouble (an absolute
// XDG_DATA_HOME only); $HOME/.local/share/ThroneTrouble. Empty variables count as unset.
// Any thread.
class DataFolder {
public:
    // The folder, as an absolute path. It is created when missing; a folder that cannot be created
    // is reported by whoever then fails to write in it.
    static std::filesystem::path Get();

    // Uses this folder from now on; an empty path goes back to the environment's choice. Closes
    // the open storage database, so that the next access opens the one in the new folder.
    static void Set(const std::filesystem::path& folder);
};

}  // namespace engine
