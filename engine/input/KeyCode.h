#pragma once

namespace engine {

// Key codes read by Input::GetKey and friends. Plain ints, because designer fields hold them as
// numbers (a run key of 304).
struct KeyCode {
    static constexpr int Backspace = 8;
    static constexpr int Tab = 9;
    static constexpr int Return = 13;
    static constexpr int Escape = 27;
    static constexpr int Space = 32;
    static constexpr int Alpha0 = 48;  // Alpha0 + n for the digit n
    static constexpr int A = 97;       // A + n for the n-th letter
    static constexpr int UpArrow = 273;
    static constexpr int DownArrow = 274;
    static constexpr int RightArrow = 275;
    static constexpr int LeftArrow = 276;
    static constexpr int RightShift = 303;
    static constexpr int LeftShift = 304;
    static constexpr int RightControl = 305;
    static constexpr int LeftControl = 306;
};

}  // namespace engine
