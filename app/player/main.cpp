// The desktop player: the product in a window. Exit status 0, 1 when the engine logged an error,
// no window could be had or the picture could not be written, 2 for a bad command line.
#include <iostream>

#include "app/player/PlayerApp.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/player/WebPage.h"
#endif

int main(int argc, char** argv) {
    player::PlayerOptions options;
    try {
        options = player::PlayerOptions::Parse({argv + 1, argv + argc}, THRONE_CONTENT_DIR);
    } catch (const runner::UsageError& e) {
        std::cerr << "throne_player: " << e.what() << "\n" << player::PlayerOptions::Usage();
        return 2;
    }
    if (options.session.options.help) {
        std::cout << player::PlayerOptions::Usage();
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // The data folder is set by now: the page's journal goes in before the game reads it.
    player::ReplayPageJournal();
#endif
    static player::PlayerApp app;
    try {
        if (!app.Init(std::move(options))) {
            app.Shutdown();
            return 1;
        }
    } catch (const runner::UsageError& e) {
        // A --scene that names no scene is found only once the build list is read.
        app.Shutdown();
        std::cerr << "throne_player: " << e.what() << "\n" << player::PlayerOptions::Usage();
        return 2;
    }
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop([] {
        if (!app.Frame()) {
            app.Shutdown();
            emscripten_cancel_main_loop();
        }
    }, 0, true);
    return 0;
#else
    while (app.Frame()) {
    }
    return app.Shutdown();
#endif
}
