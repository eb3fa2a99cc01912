// Writes preferences from the command line, for tests that check the store across processes.
//
//   prefs_writer --data-dir DIR KEY=VALUE...   writes each pair (split at the last '='), exits 0,
//                                              or 1 when an error was logged meanwhile
//   prefs_writer --data-dir DIR --forever P    writes P<i> = i for i = 0, 1, 2, ... and prints
//                                              "i" on its own line once SetInt has returned, until
//                                              it is killed
//
// Log lines go to standard error, so that standard output carries only the numbers.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: prefs_writer --data-dir DIR KEY=VALUE...\n"
                 "       prefs_writer --data-dir DIR --forever PREFIX\n");
    return 2;
}

// Writes, then tells whether no error was logged meanwhile.
bool Write(const std::string& key, int value) {
    int errorsBefore = engine::Log::ErrorCount();
    engine::PlayerPrefs::SetInt(key, value);
    return engine::Log::ErrorCount() == errorsBefore;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string_view(argv[1]) != "--data-dir") return Usage();
    engine::Log::SetConsoleEcho(false);
    engine::Log::AddSink([](const engine::LogLine& line) {
        std::fprintf(stderr, "[%s] %s\n", engine::ToString(line.level), line.text.c_str());
    });
    engine::DataFolder::Set(argv[2]);

    if (argc == 5 && std::string_view(argv[3]) == "--forever") {
        const std::string prefix = argv[4];
        for (int i = 0;; ++i) {
            if (!Write(prefix + std::to_string(i), i)) return 1;  // not acknowledged
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }

    bool allWritten = true;
    for (int i = 3; i < argc; ++i) {
        std::string pair = argv[i];
        std::size_t equals = pair.rfind('=');
        if (equals == std::string::npos) return Usage();
        allWritten =
            Write(pair.substr(0, equals), std::stoi(pair.substr(equals + 1))) && allWritten;
    }
    return allWritten ? 0 : 1;
}
