#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A state machine of named states on one default layer. Headless it keeps the current state, the
// time spent in it and the parameters; transitions between states are the designer's and are
// made by Play. Main thread only.
class Animator : public Component {
public:
    std::vector<std::string> states;
    // The state entered before any Play; empty means the first of `states`.
    std::string defaultState;
    // Multiplies the scaled time the current state advances by.
    float speed = 1;

    // Switches to the state at once, its time from 0 (also when it is already the current one).
    // An unknown state is warned about and the current one kept.
    void Play(const std::string& state);
    std::string CurrentState() const;
    // Seconds spent in the current state: scaled time × speed, from the frame after the switch.
    float StateTime() const { return static_cast<float>(stateTime_); }
    bool HasState(const std::string& state) const;

    // Parameters. A parameter never set reads false or 0. A trigger stays set until reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;

protected:
    void Awake() override;

private:
    friend class AnimationSystem;
    void Advance(float seconds);

    std::string current_;  // empty until the first Play: the default state then
    double stateTime_ = 0;
    uint64_t switchFrame_ = 0;
    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, bool> triggers_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, int> ints_;
};

}  // namespace engine
