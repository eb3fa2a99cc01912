#pragma once

#include <string>

namespace engine {

// The touch-control kit's named axes and buttons, over the current Engine's InputSystem (see it
// for when presses and releases take effect). On-screen sticks and buttons write here; the
// player's controller reads. Main thread only.
class CrossPlatformInputManager {
public:
    // The axis value (sticks give -1..1; "Mouse X"/"Mouse Y" a look step). Virtual axes are not
    // smoothed, so GetAxis and GetAxisRaw read the same value.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static void SetAxis(const std::string& name, float value);

    static bool GetButton(const std::string& name);      // held
    static bool GetButtonDown(const std::string& name);  // pressed this frame
    static bool GetButtonUp(const std::string& name);    // released this frame
    static void SetButtonDown(const std::string& name);  // press, from the next frame
    static void SetButtonUp(const std::string& name);    // release, from the next frame
};

}  // namespace engine
