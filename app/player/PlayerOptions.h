#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/player/InputScript.h"
#include "app/runner/Session.h"
#include "engine/core/Math.h"

namespace player {

// The player's command line: the runner's options (scene, content, data folder, ads, script,
// platform settings) plus its own. Without --frames the window stays open until it is closed,
// running on real time; with --frames it runs that many frames of --dt each, the same frames the
// runner would run, and closes.
struct PlayerOptions {
    runner::SessionInput session;
    bool framesGiven = false;
    std::filesystem::path screenshot;  // written after the last frame; needs --frames
    bool touch = false;                // on-screen sticks and a jump button for the mouse
    bool hidden = false;               // no visible window (pictures only)
    bool inspector = false;            // the ad inspector shown from the start (F10 toggles it)
    std::vector<InputItem> input;      // --input: timed real input, in frame order
    bool sound = true;                 // the default audio device plays the game's sound
    // With --frames: each frame lasts at least --dt of real time, so what is heard keeps pace with
    // the game (a sound device plays in real time, fixed frames run as fast as they can).
    bool realTime = false;
    // --view: from its frame on (until the next view's), the scene is drawn from eye looking at
    // target instead of from the main camera (the game keeps its camera; only the drawing moves).
    struct View {
        int from = 1;
        engine::Vector3 eye{0, 0, 0}, target{0, 0, 1};
    };
    std::vector<View> views;  // in frame order

    // Throws runner::UsageError for a bad command line. The screen defaults to 1280x720.
    static PlayerOptions Parse(const std::vector<std::string>& args, const std::filesystem::path& defaultContent);
    static std::string Usage();
};

}  // namespace player
