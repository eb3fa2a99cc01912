#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace engine {

// An axis or button name whose place in the input state is looked up once: reads through it skip
// the search by name (the player's controller reads its axes every frame). The place found holds
// for the input state it was found in (names are never removed); in another engine, or while the
// name does not exist yet, it is looked up again.
class InputName {
public:
    explicit InputName(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    friend class InputSystem;
    std::string name_;
    mutable uint64_t owner_ = 0;  // the input state the slot was found in; 0 none
    mutable int slot_ = -1;
};

// The touch-control kit's named axes and buttons, over the current Engine's InputSystem (see it
// for when presses and releases take effect). On-screen sticks and buttons write here; the
// player's controller reads. Main thread only.
class CrossPlatformInputManager {
public:
    // The axis value (sticks give -1..1; "Mouse X"/"Mouse Y" a look step). Virtual axes are not
    // smoothed, so GetAxis and GetAxisRaw read the same value.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static float GetAxis(const InputName& name);
    static void SetAxis(const std::string& name, float value);

    static bool GetButton(const std::string& name);      // held
    static bool GetButtonDown(const std::string& name);  // pressed this frame
    static bool GetButtonDown(const InputName& name);
    static bool GetButtonUp(const std::string& name);    // released this frame
    static void SetButtonDown(const std::string& name);  // press, from the next frame
    static void SetButtonUp(const std::string& name);    // release, from the next frame
};

}  // namespace engine
