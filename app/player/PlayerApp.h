#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/player/PlayerOptions.h"

struct GLFWwindow;

namespace player {

// The desktop player: a GLFW window with an OpenGL context, the engine running the product, its
// 3D view and user interface drawn each frame, keyboard, mouse and touch sticks mapped onto the
// engine's input kit, and the test-mode ad service shown on screen.
//
// The host calls Init once, then Frame once per displayed frame until it returns false (a desktop
// loop, or the browser's animation frame), then Shutdown. Main thread only.
class PlayerApp {
public:
    PlayerApp();
    ~PlayerApp();

    // Returns false (with a line on standard error) when no window or context can be had or the
    // scene was refused; Shutdown is still to be called.
    bool Init(PlayerOptions options);
    // One frame: input, the engine's tick, drawing, the picture after the last frame. Returns
    // false once the window was closed, the game quit or the --frames have run.
    bool Frame();
    // Closes the window and ends the engine; returns the exit status (1 after an engine error or a
    // failed screenshot, else 0).
    int Shutdown();

    // Time spent in the last frame, in seconds: the engine's tick and the drawing.
    double LastTickSeconds() const;
    double LastDrawSeconds() const;

    struct State;  // window, context, engine and input between frames

private:
    std::unique_ptr<State> s_;
};

}  // namespace player
