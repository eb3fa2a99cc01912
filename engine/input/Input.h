#pragma once

namespace engine {

// Keys (KeyCode) and pointer buttons (0 primary, 1 secondary, 2 middle), over the current
// Engine's InputSystem (see it for when presses and releases take effect). Main thread only.
class Input {
public:
    static bool GetKey(int keyCode);      // held
    static bool GetKeyDown(int keyCode);  // pressed this frame
    static bool GetKeyUp(int keyCode);    // released this frame
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
};

}  // namespace engine
