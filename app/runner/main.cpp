#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            engine::DataFolder::Set(argv[++i]);
        } else if (arg.starts_with("--data-dir=")) {
            engine::DataFolder::Set(arg.substr(std::string_view("--data-dir=").size()));
        } else if (arg == "--data-dir") {
            engine::Log::Error("--data-dir needs a folder");
            return 2;
        }
    }
    engine::Log::Info("Throne Trouble runner");
    return 0;
}
