#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// The pointer's lock state and visibility, kept per Engine (a fresh one starts free and visible).
// Headless they are state only; the desktop player applies them to the window. Main thread only.
class Cursor {
public:
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace engine
