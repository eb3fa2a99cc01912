#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"

namespace engine {

class InputName;

// The engine's input state: named axes and buttons (the touch-control kit's), keys, pointer
// buttons and the cursor. One per Engine (Engine::GetSystem<InputSystem>()); the static facades
// CrossPlatformInputManager, Input and Cursor read it. Main thread only.
//
// Edges are whole frames. Presses and releases never take effect in the middle of a frame: those
// made by calls (a touch control during its Update, the desktop player between frames) and those
// of the script for frame F take effect at the start of the next frame to begin (F), before Start,
// FixedUpdate and Update run. A press is then "down" throughout that one frame, for every
// component and every fixed step, and "held" until the frame its release takes effect, which is
// "up" throughout that one frame. A press of something already held, or a release of something
// not held, is ignored. Axes have no edges: SetAxis takes effect at once.
class InputSystem : public EngineSystem {
public:
    // Names that exist from the start: axes "Horizontal", "Vertical", "Mouse X", "Mouse Y" and
    // button "Jump". Others exist once set or pressed; reading a name that does not exist logs
    // an error once per name and reads 0 or false.
    InputSystem();

    // Applies the queued presses and releases and the script's events for the frame beginning.
    void BeginFrame() override;

    // Replaces the script. Events for frames already begun take effect at the next frame.
    void SetScript(InputScript script);

    void SetAxis(const std::string& name, float value);
    float Axis(const std::string& name) const;
    float Axis(const InputName& name) const;

    void Queue(InputEvent event);  // its frame is ignored: it applies at the next frame to begin
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    bool Button(const std::string& name) const;
    bool ButtonDown(const std::string& name) const;
    bool ButtonDown(const InputName& name) const;
    bool ButtonUp(const std::string& name) const;

    bool Key(int code) const;
    bool KeyDown(int code) const;
    bool KeyUp(int code) const;
    bool Pointer(int button) const;
    bool PointerDown(int button) const;
    bool PointerUp(int button) const;

    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;

private:
    // The few named axes and buttons, read by name several times a frame: a short array searched
    // in order costs less than a tree of strings.
    template <class T>
    class ByName {
    public:
        // The place of a name in the order names were added; -1 when it is missing.
        int SlotOf(std::string_view name) const {
            for (size_t i = 0; i < entries_.size(); i++)
                if (entries_[i].first == name) return static_cast<int>(i);
            return -1;
        }
        const T& At(int slot) const { return entries_[static_cast<size_t>(slot)].second; }
        T* Find(std::string_view name) {
            const int slot = SlotOf(name);
            return slot < 0 ? nullptr : &entries_[static_cast<size_t>(slot)].second;
        }
        const T* Find(std::string_view name) const { return const_cast<ByName*>(this)->Find(name); }
        T& operator[](std::string_view name) {
            if (T* found = Find(name)) return *found;
            return entries_.emplace_back(std::string(name), T{}).second;
        }

    private:
        std::vector<std::pair<std::string, T>> entries_;
    };
    struct Switch {
        bool held = false;
        uint64_t downFrame = 0;  // frame the last press took effect; 0 never
        uint64_t upFrame = 0;
    };
    void Apply(const InputEvent& event, uint64_t frame);
    static void Press(Switch& s, uint64_t frame);
    static void Release(Switch& s, uint64_t frame);
    const Switch* NamedButton(const std::string& name) const;
    // The slot of a name found once, in this input state; -1 while the name does not exist.
    template <class T>
    int SlotOf(const ByName<T>& names, const InputName& name) const;
    bool KnownAxis(const std::string& name) const;
    uint64_t Frame() const;

    inline static uint64_t lastSerial_ = 0;
    const uint64_t serial_ = ++lastSerial_;  // tells input states apart for InputName
    ByName<float> axes_;
    ByName<Switch> buttons_;
    std::map<int, Switch> keys_;
    std::map<int, Switch> pointers_;
    mutable std::set<std::string> reportedUnknown_;  // names already reported as unknown
    std::vector<InputEvent> queued_;
    InputScript script_;
    size_t nextScripted_ = 0;
};

}  // namespace engine
