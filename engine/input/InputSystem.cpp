#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"
#include "engine/input/CrossPlatformInputManager.h"

namespace engine {

InputSystem::InputSystem() {
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) axes_[axis] = 0;
    buttons_["Jump"];
}

uint64_t InputSystem::Frame() const { return Engine::Current().FrameCount(); }

void InputSystem::BeginFrame() {
    // This must already be the number of the frame beginning, or the stamps would not match what
    // the queries compare them with during it.
    const uint64_t frame = Frame();
    std::vector<InputEvent> queued;
    queued.swap(queued_);
    for (const InputEvent& e : queued) Apply(e, frame);
    const auto& events = script_.Events();
    while (nextScripted_ < events.size() && events[nextScripted_].frame <= frame) Apply(events[nextScripted_++], frame);
}

void InputSystem::SetScript(InputScript script) {
    script_ = std::move(script);
    // A script set during frame 10 is read from its start at frame 11, so its events for frames 1
    // to 11 all apply then, stamped 11.
    nextScripted_ = 0;
}

void InputSystem::Press(Switch& s, uint64_t frame) {
    // Keeps the first stamp: a press at frame 7 of a switch held since 5 leaves downFrame at 5, so
    // no second down edge appears. A press and a release applied in one frame set both stamps, so
    // both edges show although held is false again.
    if (s.held) return;
    s.held = true;
    s.downFrame = frame;
}

void InputSystem::Release(Switch& s, uint64_t frame) {
    if (!s.held) return;
    s.held = false;
    s.upFrame = frame;
}

void InputSystem::Apply(const InputEvent& e, uint64_t frame) {
    switch (e.kind) {
        case InputEventKind::Axis: SetAxis(e.name, e.value); break;
        // Scripted events do not pass through Queue, so indexing the map here is what makes their
        // button names known.
        case InputEventKind::ButtonPress: Press(buttons_[e.name], frame); break;
        case InputEventKind::ButtonRelease: Release(buttons_[e.name], frame); break;
        case InputEventKind::KeyPress: Press(keys_[e.code], frame); break;
        case InputEventKind::KeyRelease: Release(keys_[e.code], frame); break;
        case InputEventKind::PointerPress: Press(pointers_[e.code], frame); break;
        case InputEventKind::PointerRelease: Release(pointers_[e.code], frame); break;
    }
}

void InputSystem::Queue(InputEvent event) {
    // A name pressed or released exists from now on, so reading it before the press takes effect
    // is not reported as unknown.
    if (event.kind == InputEventKind::ButtonPress || event.kind == InputEventKind::ButtonRelease) buttons_[event.name];
    queued_.push_back(std::move(event));
}

void InputSystem::SetAxis(const std::string& name, float value) { axes_[name] = value; }

bool InputSystem::KnownAxis(const std::string& name) const {
    if (axes_.Find(name)) return true;
    if (reportedUnknown_.insert("axis " + name).second) Log::Error("Input axis '" + name + "' is not set up");
    return false;
}

float InputSystem::Axis(const std::string& name) const {
    if (const float* value = axes_.Find(name)) return *value;
    KnownAxis(name);  // reports the unknown name, once
    return 0;
}

template <class T>
int InputSystem::SlotOf(const ByName<T>& names, const InputName& name) const {
    if (name.owner_ != serial_) {
        name.slot_ = names.SlotOf(name.Name());
        // Names are never removed: a slot found stays; a name missing is looked for again.
        name.owner_ = name.slot_ >= 0 ? serial_ : 0;
    }
    return name.slot_;
}

float InputSystem::Axis(const InputName& name) const {
    const int slot = SlotOf(axes_, name);
    return slot >= 0 ? axes_.At(slot) : Axis(name.Name());
}

void InputSystem::PressButton(const std::string& name) { Queue({0, InputEventKind::ButtonPress, name, 0, 0}); }

void InputSystem::ReleaseButton(const std::string& name) { Queue({0, InputEventKind::ButtonRelease, name, 0, 0}); }

const InputSystem::Switch* InputSystem::NamedButton(const std::string& name) const {
    if (const Switch* s = buttons_.Find(name)) return s;
    if (reportedUnknown_.insert("button " + name).second) Log::Error("Input button '" + name + "' is not set up");
    return nullptr;
}

bool InputSystem::Button(const std::string& name) const {
    const Switch* s = NamedButton(name);
    return s && s->held;
}
bool InputSystem::ButtonDown(const std::string& name) const {
    const Switch* s = NamedButton(name);
    return s && s->downFrame == Frame();
}
bool InputSystem::ButtonDown(const InputName& name) const {
    const int slot = SlotOf(buttons_, name);
    return slot >= 0 ? buttons_.At(slot).downFrame == Frame() : ButtonDown(name.Name());
}
bool InputSystem::ButtonUp(const std::string& name) const {
    const Switch* s = NamedButton(name);
    return s && s->upFrame == Frame();
}

namespace {
// Looks up without inserting, so polling an unused code adds no entry and, unlike NamedButton,
// logs nothing.
template <class Map>
const auto* Find(const Map& map, int code) {
    auto it = map.find(code);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

bool InputSystem::Key(int code) const {
    const auto* s = Find(keys_, code);
    return s && s->held;
}
bool InputSystem::KeyDown(int code) const {
    const auto* s = Find(keys_, code);
    return s && s->downFrame == Frame();
}
bool InputSystem::KeyUp(int code) const {
    const auto* s = Find(keys_, code);
    return s && s->upFrame == Frame();
}
bool InputSystem::Pointer(int button) const {
    const auto* s = Find(pointers_, button);
    return s && s->held;
}
bool InputSystem::PointerDown(int button) const {
    const auto* s = Find(pointers_, button);
    return s && s->downFrame == Frame();
}
bool InputSystem::PointerUp(int button) const {
    const auto* s = Find(pointers_, button);
    return s && s->upFrame == Frame();
}

}  // namespace engine
