/*
 * Turns the player's command line into a PlayerOptions value and holds the help text. Parse walks
 * the arguments once, keeps the options that belong to the window, and hands the others in their
 * original order to the runner's session parser. The window's defaults and the checks between
 * options come after that, because they need the finished session and the whole line. Bad input
 * met here is reported by throwing runner::UsageError.
 */
#include "app/player/PlayerOptions.h"

#include <algorithm>
#include <cstdio>

namespace player {

namespace {

// True for the bare option or for option=value. The equals sign is part of the prefix, so
// "--screenshot" does not pass as "--screen".
bool Named(const std::string& arg, const std::string& option) {
    return arg == option || arg.rfind(option + "=", 0) == 0;
}

// "FRAME:EX,EY,EZ:TX,TY,TZ", the eye and the point it looks at in world metres.
void ReadView(const std::string& value, PlayerOptions& o) {
    int frame = 0, used = 0;
    float e[3], t[3];
    // %n stores how many characters were read and is not counted in the result, so a full match
    // gives 7. Comparing it with the length refuses trailing text: "5:0,0,0:1,1,1x" reads seven
    // numbers but stops one character short.
    if (std::sscanf(value.c_str(), "%d:%f,%f,%f:%f,%f,%f%n", &frame, &e[0], &e[1], &e[2], &t[0], &t[1], &t[2], &used) != 7 ||
        used != static_cast<int>(value.size()) || frame < 1)
        throw runner::UsageError("--view expects FRAME:EX,EY,EZ:TX,TY,TZ (a frame from 1, then two points)");
    PlayerOptions::View view{frame, {e[0], e[1], e[2]}, {t[0], t[1], t[2]}};
    // SceneDrawList builds a rotation from target minus eye, and a vector of almost no length has
    // no direction.
    if (glm::length(view.target - view.eye) < 1e-3f) throw runner::UsageError("--view: the eye is where it looks");
    // Keeps the views ordered by starting frame, whatever order they were given in, because
    // SceneDrawList takes the last one whose frame has been reached. upper_bound places a new view
    // after those of the same frame, so of two views for frame 50 the one given later is used.
    const auto at = std::upper_bound(o.views.begin(), o.views.end(), frame,
                                     [](int f, const PlayerOptions::View& v) { return f < v.from; });
    o.views.insert(at, view);
}

}  // namespace

// The keys listed here are handled in PlayerApp's OnKey and the default window size is set in
// Parse; a change there needs the same change in this text.
std::string PlayerOptions::Usage() {
    return "usage: throne_player [options]\n"
           "Opens the product in a window: keyboard, mouse (or --touch sticks) and the test-mode ad service.\n"
           "  --content DIR          folder of scene, asset and template files (default: the repository's content/)\n"
           "  --scene INDEX|FILE     build index of <content>/BuildList.json, or a scene file (default: build\n"
           "                         index 0, the splash)\n"
           "  --data-dir DIR         folder of the preference store and saved records\n"
           "  --screen WxH           window size in pixels (default 1280x720)\n"
           "  --frames N             run N frames of --dt each, then close (default: real time until the\n"
           "                         window is closed)\n"
           "  --dt SECONDS           seconds per frame with --frames, 0.0001 to 10 (default 0.02)\n"
           "  --screenshot FILE.png  write the last frame as a PNG picture (with --frames)\n"
           "  --hidden               no visible window (with --frames, for pictures)\n"
           "  --view FRAME:EX,EY,EZ:TX,TY,TZ\n"
           "                         from that frame on, draw from the eye EX,EY,EZ looking at TX,TY,TZ\n"
           "                         (world metres) instead of from the game's camera, for pictures; may\n"
           "                         be given again for later frames\n"
           "  --touch                on-screen sticks (move, look) and a jump button, for the mouse\n"
           "  --no-sound             no audio device: the game is silent\n"
           "  --real-time            with --frames: each frame takes at least --dt of real time\n"
           "  --inspector            show the ad inspector from the start (F10 shows and hides it)\n"
           "  --input FILE           JSON list of timed real input given to the window: {\"frame\": N, ...}\n"
           "                         with \"key\": NAME (\"action\": press|release|tap), \"move\": [DX, DY],\n"
           "                         \"clickAt\": [X, Y] or \"click\": PATH (the centre of that button)\n"
           "  --script FILE          JSON list of timed engine actions, as the runner's --script\n"
           "  --ads FILE             JSON outcomes of the test-mode ad service (see the README)\n"
           "  --report FILE          write a JSON summary when the player closes (and at F11): scene, frame,\n"
           "                         shown screens and labels, buttons, camera, preference keys, errors\n"
           "  --debug-build true|false, --internet true|false, --memory-mb N, --dpi N\n"
           "                         the platform's settings (defaults: true, true, 4096, 420)\n"
           "  --help\n"
           "Keys: W A S D or the arrows walk, the mouse looks, Space jumps, E does the shown action\n"
           "(\"Pick up the skull\"), Esc pauses and resumes, F12 saves a picture (throne-player-N.png),\n"
           "F11 writes the report of that moment (to the --report file, else throne-player-report.json),\n"
           "F9 draws surfaces without their textures (again: with them).\n"
           "Exit status: 0, or 1 when the engine logged an error, no window could be had or the picture\n"
           "could not be written, or 2 for a bad command line.\n";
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
        } else if (arg == "--inspector") {
            o.inspector = true;
        } else if (Named(arg, "--input")) {
            std::string value;
            // "--input" has 7 characters, so a longer argument has its equals sign at index 7 and
            // its value from index 8. "--input=" therefore gives an empty value and is refused
            // below, without taking the next argument.
            if (arg.size() > 7) value = arg.substr(8);
            else if (i + 1 < args.size()) value = args[++i];
            if (value.empty()) throw runner::UsageError("--input needs a file");
            o.input = ReadInputScript(value);
        } else if (Named(arg, "--view")) {
            std::string value;
            if (arg.size() > 6) value = arg.substr(7);
            else if (i + 1 < args.size()) value = args[++i];
            // An empty value needs no check of its own: ReadView finds no numbers in it and
            // throws. Each --view adds to the list, while a repeated --input replaces the earlier
            // script.
            ReadView(value, o);
        } else if (arg == "--no-sound") {
            o.sound = false;
        } else if (arg == "--real-time") {
            o.realTime = true;
        } else if (Named(arg, "--screenshot")) {
            std::string value;
            if (arg.size() > 12) value = arg.substr(13);
            else if (i + 1 < args.size()) value = args[++i];
            if (value.empty()) throw runner::UsageError("--screenshot needs a file");
            o.screenshot = value;
        } else {
            // These two are only noted here and still passed on. In "--frames 100" the number
            // arrives on the next turn, matches no option and follows into rest.
            if (Named(arg, "--frames")) o.framesGiven = true;
            if (Named(arg, "--screen")) screenGiven = true;
            rest.push_back(arg);
        }
    }
    o.session = runner::SessionInput::FromCommandLine(rest, defaultContent);
    // Has to come after FromCommandLine, whose result replaces the whole session and would
    // overwrite a size set earlier.
    if (!screenGiven) {
        o.session.options.platform.screenWidth = 1280;
        o.session.options.platform.screenHeight = 720;
    }
    // Checked after the loop so that --frames may stand before or after the options that need it.
    if (!o.screenshot.empty() && !o.framesGiven) throw runner::UsageError("--screenshot needs --frames");
    if (o.realTime && !o.framesGiven) throw runner::UsageError("--real-time needs --frames");
    return o;
}

}  // namespace player
