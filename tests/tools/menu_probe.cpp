// Opens the main menu on a data folder, shows one character and prints what the menu shows, for
// tests that check the menu's progress survives the process.
//
//   menu_probe --data-dir DIR --show N   prints "balance=<label>", "buy=<0|1>", "next=<0|1>" and
//                                        "bought=<value of BoughtN>", one a line, and exits 0,
//                                        or 1 when an error was logged
//
// Log lines go to standard error, so that standard output carries only the report.
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "tests/game/menus/MenuScene.h"

int main(int argc, char** argv) {
    if (argc != 5 || std::string_view(argv[1]) != "--data-dir" || std::string_view(argv[3]) != "--show") {
        std::fprintf(stderr, "usage: menu_probe --data-dir DIR --show N\n");
        return 2;
    }
    engine::Log::SetConsoleEcho(false);
    engine::Log::AddSink([](const engine::LogLine& line) {
        std::fprintf(stderr, "[%s] %s\n", engine::ToString(line.level), line.text.c_str());
    });
    engine::DataFolder::Set(argv[2]);
    const int shown = std::stoi(argv[4]);

    engine::Engine engine;
    menutest::MenuScene scene;
    menutest::AddBuildList(scene);
    engine.Boot(menutest::kMenuIndex);
    engine.Tick(0.02f);
    for (int i = 0; i < shown; i++) menutest::MenuScene::Click("Right");
    engine.Tick(0.02f);

    std::printf("balance=%s\n", scene.menu->totalPrice->text.c_str());
    std::printf("buy=%d\n", scene.Shown(scene.menu->buyBtn) ? 1 : 0);
    std::printf("next=%d\n", scene.Shown(scene.menu->nextBtn) ? 1 : 0);
    std::printf("bought=%d\n", engine::PlayerPrefs::GetInt("Bought" + std::to_string(shown)));
    return engine::Log::ErrorCount() == 0 ? 0 : 1;
}
