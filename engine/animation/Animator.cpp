/*
 * Keeps an animator's current state, the time spent in it and four separate sets of named
 * parameters. Play is what switches states; setting a parameter or trigger only stores a value and
 * causes no transition. Advance adds the scaled time, and Awake joins the AnimationSystem that
 * calls it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Operation("Play", &Animator::Play)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger);
    return true;
}();

// Looks up with find rather than operator[], which would insert missing names and could not be
// used from the const getters.
template <class Map, class V>
V ValueOr(const Map& map, const std::string& key, V fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Animator::Awake() { Engine::Current().GetSystem<AnimationSystem>().Add(*this); }

bool Animator::HasState(const std::string& state) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// Falls back from the last state played to defaultState and then to the first in the list.
// defaultState is returned without checking that the list holds it, and the result is empty when
// all three are.
std::string Animator::CurrentState() const {
    if (!current_.empty()) return current_;
    if (!defaultState.empty()) return defaultState;
    return states.empty() ? std::string() : states.front();
}

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        Log::Warning(Describe() + ": the state '" + state + "' could not be found");
        return;
    }
    current_ = state;
    stateTime_ = 0;
    // Holds the time at 0 for the rest of this frame; Advance starts counting in the next one.
    switchFrame_ = Engine::Current().FrameCount();
}

void Animator::Advance(float seconds) {
    if (switchFrame_ >= Engine::Current().FrameCount()) return;
    // At speed 2 a frame of 0.02 s adds 0.04 s, and at speed 0 the state's time stands still.
    stateTime_ += static_cast<double>(seconds) * speed;
}

void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }
// Reading a trigger does not clear it; ResetTrigger does.
bool Animator::IsTriggerSet(const std::string& name) const { return ValueOr(triggers_, name, false); }
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const { return ValueOr(bools_, name, false); }
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const { return ValueOr(floats_, name, 0.0f); }
void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
int Animator::GetInteger(const std::string& name) const { return ValueOr(ints_, name, 0); }

}  // namespace engine
