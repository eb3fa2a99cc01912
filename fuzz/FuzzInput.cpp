/*
 * Prepares the process for fuzzing once and hands each input over as a file. Write goes through
 * Folder, whose static Scratch does the setup on first use and removes the folder at exit.
 */
#include "fuzz/FuzzInput.h"

#include <unistd.h>  // Required for: getpid()

#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/storage/DataFolder.h"

namespace fuzz {
namespace {

// The process id in the name keeps harnesses running side by side apart.
struct Scratch {
    std::filesystem::path folder;

    Scratch() {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        folder = base / ("throne-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // Thousands of refusals a second would otherwise fill the terminal.
        engine::Log::SetConsoleEcho(false);
        engine::Resources::AddSearchFolder(THRONE_CONTENT_DIR);
        // Makes files from Write loadable by resource name.
        engine::Resources::AddSearchFolder(folder);
        engine::DataFolder::Set(folder / "data");
    }
    ~Scratch() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

const std::filesystem::path& FuzzInput::Folder() {
    static Scratch scratch;
    return scratch.folder;
}

std::filesystem::path FuzzInput::Write(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path file = Folder() / name;
    // Truncation drops the previous input; the stream closes on return, before the caller reads
    // the file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
