/*
 * Splits the command line in two: the window's own options are taken here, and everything else
 * goes on, in order, to SessionInput::FromCommandLine. --frames and --screen are passed on too but
 * also noted, because the steps after the loop depend on whether they were given.
 */
#include "app/player/PlayerOptions.h"

namespace player {

namespace {

// Matches "--frames" and "--frames=10" but not "--framesX", since only an equals sign may follow
// the name.
bool Named(const std::string& arg, const std::string& option) {
    return arg == option || arg.rfind(option + "=", 0) == 0;
}

}  // namespace

std::string PlayerOptions::Usage() {
    std::string text = runner::RunnerOptions::Usage();
    const std::string from = "usage: throne_runner";
    // Cuts by length alone, so the runner's text has to begin with exactly the string above.
    text.replace(0, from.size(), "usage: throne_player");
    return text +
           "Player options:\n"
           "  --screenshot FILE.png  write the last frame as a PNG picture (with --frames)\n"
           "  --touch                on-screen sticks (move, look) and a jump button for the mouse\n"
           "  --hidden               no visible window (with --frames, for pictures)\n"
           "Without --frames the window runs on real time until it is closed; the screen size is the\n"
           "window's (default 1280x720).\n";
}

PlayerOptions PlayerOptions::Parse(const std::vector<std::string>& args, const std::filesystem::path& defaultContent) {
    PlayerOptions o;
    std::vector<std::string> rest;
    bool screenGiven = false;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& arg = args[i];
        if (arg == "--touch") {
            o.touch = true;
        } else if (arg == "--hidden") {
            o.hidden = true;
        } else if (Named(arg, "--screenshot")) {
            std::string value;
            // The name is 12 characters long, so after "=" the value starts at 13. "--screenshot="
            // alone ends in the error below and does not take the next argument.
            if (arg.size() > 12) value = arg.substr(13);
            else if (i + 1 < args.size()) value = args[++i];
            if (value.empty()) throw runner::UsageError("--screenshot needs a file");
            o.screenshot = value;
        } else {
            if (Named(arg, "--frames")) o.framesGiven = true;
            if (Named(arg, "--screen")) screenGiven = true;
            rest.push_back(arg);
        }
    }
    o.session = runner::SessionInput::FromCommandLine(rest, defaultContent);
    // Done after the runner's parse, so it replaces whatever size that left in the session.
    if (!screenGiven) {
        o.session.options.platform.screenWidth = 1280;
        o.session.options.platform.screenHeight = 720;
    }
    if (!o.screenshot.empty() && !o.framesGiven) throw runner::UsageError("--screenshot needs --frames");
    return o;
}

}  // namespace player
