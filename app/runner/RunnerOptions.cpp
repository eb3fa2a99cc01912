/*
 * Turns the runner's command line into a RunnerOptions value or throws a UsageError that names
 * what was wrong. Parse walks the arguments from left to right, splits off a value, checks the
 * option's name against the usage text and hands number and truth values to small parsers that
 * accept a text whole or refuse it. The usage text is therefore data as well as help: IsListed
 * searches it before Parse picks a branch. Nothing is kept between calls, and an option given
 * twice ends with its last value.
 */
#include "app/runner/RunnerOptions.h"

#include <charconv>
#include <cmath>

#include "engine/core/FloatText.h"

namespace runner {

namespace {

// The whole text must be the number: from_chars takes no leading space or plus sign, and an end
// short of the text's end refuses "12px". An empty text or a number beyond int comes back as an
// error code, so neither reaches the caller as 0.
int ParseInt(const std::string& option, const std::string& text, int min) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw UsageError(option + " expects a whole number of at least " + std::to_string(min) + ", not '" + text + "'");
    return value;
}

float ParsePositive(const std::string& option, const std::string& text) {
    float value = 0;
    // Written as !(value > 0) rather than value <= 0 so that a NaN, which fails each comparison,
    // is refused too. Infinity passes that test and needs its own.
    if (!engine::ParseFloat(text, value) || !(value > 0) || !std::isfinite(value))
        throw UsageError(option + " expects a positive number, not '" + text + "'");
    return value;
}

// A frame of 0.1 ms to 10 s: shorter frames make no progress a run could show, longer ones step
// physics and timers by more than any frame of the game.
constexpr float kMinFrameSeconds = 0.0001f;
constexpr float kMaxFrameSeconds = 10.0f;

float ParseFrameSeconds(const std::string& option, const std::string& text) {
    // Zero, negative and non-finite values are refused here first, so the range below sees
    // ordinary numbers; both of its ends are allowed.
    const float value = ParsePositive(option, text);
    if (value < kMinFrameSeconds || value > kMaxFrameSeconds)
        throw UsageError(option + " expects seconds from 0.0001 to 10, not '" + text + "'");
    return value;
}

// Options are those the usage text lists, so that the two cannot disagree.
bool IsListed(const std::string& option) {
    const std::string usage = RunnerOptions::Usage();
    // A match counts when a space or the end of the line follows the name. "--debug" is found at
    // the start of "--debug-build", but the next character is '-', so the search goes on and ends
    // in false.
    for (size_t at = usage.find("  " + option); at != std::string::npos; at = usage.find("  " + option, at + 1)) {
        const char after = at + 2 + option.size() < usage.size() ? usage[at + 2 + option.size()] : '\n';
        if (after == ' ' || after == '\n') return true;
    }
    return false;
}

bool ParseBool(const std::string& option, const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    throw UsageError(option + " expects true or false, not '" + text + "'");
}

}  // namespace

const char* RunnerOptions::Usage() {
    // A new option needs a line here, with two spaces before its name and a space or line end
    // after it, and a branch in Parse. Without the line, IsListed refuses the option before its
    // branch is reached.
    return "usage: throne_runner [options]\n"
           "  --content DIR          folder of scene, asset and template files (default: the repository's content/)\n"
           "  --scene INDEX|FILE     build index of <content>/BuildList.json, or a scene file\n"
           "                         (a path, or a name in the content folder; default: build index 0,\n"
           "                         the splash, or Demo when the content folder has no build list)\n"
           "  --frames N             frames to run (default 100; fewer when the game quits)\n"
           "  --dt SECONDS           real seconds per frame, 0.0001 to 10 (default 0.02)\n"
           "  --script FILE          JSON list of timed actions, each {\"frame\": N, ...} with one of:\n"
           "                           \"call\": PATH, \"component\": TYPE, \"operation\": NAME, \"argument\": VALUE\n"
           "                           \"click\": PATH                  (the Button on that object)\n"
           "                           \"axis\": NAME, \"value\": X\n"
           "                           \"press\" or \"release\": BUTTON   (\"Jump\")\n"
           "                           \"pressKey\" or \"releaseKey\": CODE  (27 escape, 304 left shift)\n"
           "                           \"pressPointer\" or \"releasePointer\": N\n"
           "                           \"showAd\": PLACEMENT  (the test-mode ad service shows it, loading first)\n"
           "  --ads FILE             JSON outcomes of the test-mode ad service: latencies, fill, load and\n"
           "                         show outcomes per placement, callback thread (see the README)\n"
           "  --report FILE          write a JSON summary at the end of the run: scene, build index, frame,\n"
           "                         shown screens, time scale, the game's preference keys, error count\n"
           "  --inspect FILE         write the ad inspector's snapshot at the end of the run (JSON): ad\n"
           "                         networks, consent, per ad type its placement, loads, shows and\n"
           "                         permission, the armed scene change and the last 50 ad events\n"
           "  --data-dir DIR         folder of the preference store and saved records\n"
           "  --debug-build true|false   (default true)\n"
           "  --internet true|false      (default true)\n"
           "  --memory-mb N              system memory in megabytes (default 4096)\n"
           "  --screen WxH               screen size in pixels (default 1080x1920)\n"
           "  --dpi N                    screen density (default 420)\n"
           "  --help\n"
           "Exit status: 0, or 1 when the engine logged an error, or 2 for a bad command line.\n";
}

// Starts from the defaults and overwrites what the arguments name. The first bad argument throws,
// so a caller never gets a half-filled result.
RunnerOptions RunnerOptions::Parse(const std::vector<std::string>& args, const std::filesystem::path& defaultContent) {
    RunnerOptions o;
    o.contentDir = defaultContent;
    for (size_t i = 0; i < args.size(); i++) {
        std::string option = args[i];
        std::string value;
        // Tells "--report=" from "--report": the first has an empty value, which its branch
        // refuses, the second takes the next argument.
        bool hasValue = false;
        // Both "--frames 10" and "--frames=10".
        if (size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The split is at the first '=', so "--report=a=b" gives the value "a=b".
            value = option.substr(eq + 1);
            option.resize(eq);
            hasValue = true;
        }
        // Handled before the lookup because help takes no value and "-h" is not in the usage text.
        // Parsing goes on, so a bad option after it still throws.
        if (option == "--help" || option == "-h") {
            o.help = true;
            continue;
        }
        if (option.rfind("--", 0) != 0) throw UsageError("unexpected argument '" + option + "'");
        if (!IsListed(option)) throw UsageError("unknown option " + option);
        if (!hasValue) {
            if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
            // Moves i past the value, so the loop does not read it as an option.
            value = args[++i];
        }
        if (option == "--data-dir") {
            if (value.empty()) throw UsageError("--data-dir needs a folder");
            o.dataDir = value;
        } else if (option == "--content") {
            if (value.empty()) throw UsageError("--content needs a folder");
            o.contentDir = value;
        } else if (option == "--scene") {
            if (value.empty()) throw UsageError("--scene needs a build index or a file");
            o.scene = value;
        } else if (option == "--frames") {
            // Zero frames is a valid request, unlike zero megabytes or a screen side of zero
            // below.
            o.frames = ParseInt(option, value, 0);
        } else if (option == "--dt") {
            o.dt = ParseFrameSeconds(option, value);
        } else if (option == "--script") {
            if (value.empty()) throw UsageError("--script needs a file");
            o.script = value;
        } else if (option == "--ads") {
            if (value.empty()) throw UsageError("--ads needs a file");
            o.adSettings = value;
        } else if (option == "--report") {
            if (value.empty()) throw UsageError("--report needs a file");
            o.report = value;
        } else if (option == "--inspect") {
            if (value.empty()) throw UsageError("--inspect needs a file");
            o.inspect = value;
        } else if (option == "--debug-build") {
            o.platform.isDebugBuild = ParseBool(option, value);
        } else if (option == "--internet") {
            o.platform.internetReachability = ParseBool(option, value)
                                                  ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                  : engine::NetworkReachability::NotReachable;
        } else if (option == "--memory-mb") {
            o.platform.systemMemorySizeMb = ParseInt(option, value, 1);
        } else if (option == "--screen") {
            // For "1080x1920" x is 4, which gives "1080" and "1920". In "1080x" the second part is
            // empty and in "1080x1920x2" it is "1920x2"; ParseInt refuses both.
            const size_t x = value.find('x');
            if (x == std::string::npos) throw UsageError("--screen expects WIDTHxHEIGHT, not '" + value + "'");
            o.platform.screenWidth = ParseInt(option, value.substr(0, x), 1);
            o.platform.screenHeight = ParseInt(option, value.substr(x + 1), 1);
        } else if (option == "--dpi") {
            o.platform.screenDpi = ParsePositive(option, value);
        } else {
            // Reached by a name that the usage text contains but no branch handles, such as the
            // single argument "--content DIR", which IsListed finds with a space after it.
            throw UsageError("unknown option " + option);
        }
    }
    return o;
}

}  // namespace runner
