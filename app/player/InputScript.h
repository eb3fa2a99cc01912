#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace player {

// Timed real input for the player (--input FILE): key presses, mouse motion and clicks given to
// the window's own input handlers, as GLFW would give them, so that a test plays the product the
// way a person does (a click on a locked cursor goes nowhere, Esc is a key like any other). A JSON
// list of items, each with a "frame" (from 1) and one of:
//   {"key": NAME, "action": "press"|"release"|"tap"}  a key by name: "A".."Z", "0".."9",
//        "Escape", "Space", "Enter", "Tab", "Up", "Down", "Left", "Right", "LeftShift", "F1".."F12"; a tap is
//        a press this frame and the release the next
//   {"move": [DX, DY]}     mouse motion in window pixels (y down)
//   {"clickAt": [X, Y]}    the pointer moved to window pixels (from the top left), pressed, released
//   {"click": PATH}        the same at the centre of the button on the object at PATH as it was
//                          last drawn ("Canvas/Screen5/RestartBtn"); a log line when it is not on
//                          screen, and nothing is clicked
struct InputItem {
    enum class Kind { Key, Move, ClickAt, Click };
    int frame = 1;
    Kind kind = Kind::Key;
    int key = 0;          // GLFW key
    int action = 0;       // GLFW_PRESS, GLFW_RELEASE; a tap is a press item and a release item
    float x = 0, y = 0;   // Move: motion; ClickAt: position
    std::string path;     // Click
};

// Reads and checks the file; throws runner::UsageError naming the file and the item. Items come
// back in frame order (a tap's release one frame after its press).
std::vector<InputItem> ReadInputScript(const std::filesystem::path& file);

}  // namespace player
