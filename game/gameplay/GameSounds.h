#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// The sounds the game's scripts play without an audio source of their own in the scene: effects
// heard once from where they happen, stings and coins from the interface. Every name is a clip of
// content/audio (the content tests check them). Only a host with a playback device hears them.
namespace GameSounds {

inline constexpr const char* kFootstep = "Footstep";        // the king's steps
inline constexpr const char* kFireTrap = "FireTrap";
inline constexpr const char* kThud = "Thud";                // the skull on the king
inline constexpr const char* kLampCrash = "LampCrash";
inline constexpr const char* kDoor = "Door";
inline constexpr const char* kGate = "Gate";
inline constexpr const char* kPortal = "Portal";
inline constexpr const char* kKeys = "Keys";
inline constexpr const char* kPickUp = "PickUp";
inline constexpr const char* kDrop = "Drop";
inline constexpr const char* kLightning = "Lightning";
inline constexpr const char* kThunder = "Thunder";
inline constexpr const char* kKnightAttack = "KnightAttack";
inline constexpr const char* kSkeletons = "Skeletons";
inline constexpr const char* kComplete = "Complete";
inline constexpr const char* kFail = "Fail";
inline constexpr const char* kCoin = "Coin";

// Every name above.
const std::vector<std::string>& All();

// Heard once from the object's position, as an effect (held by the global audio pause).
void At(const char* clip, const engine::GameObject& where, float volume = 1);
// Heard once from the interface (through the pause, as the completion and failure screens are).
void Interface(const char* clip, float volume = 1);

}  // namespace GameSounds
