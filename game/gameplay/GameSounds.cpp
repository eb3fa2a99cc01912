/*
 * Plays one-shot clips through the current engine's audio system, either from an object's place
 * or, with no position, as interface sound.
 */
#include "game/gameplay/GameSounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace GameSounds {

const std::vector<std::string>& All() {
    // Built on the first call and shared after that; a clip constant added to the header must be
    // added here by hand.
    static const std::vector<std::string> names = {kFootstep, kFireTrap, kThud,   kLampCrash,    kDoor,
                                                   kGate,     kPortal,   kKeys,   kPickUp,       kDrop,
                                                   kLightning, kThunder, kKnightAttack, kSkeletons, kComplete,
                                                   kFail,     kCoin};
    return names;
}

void At(const char* clip, const engine::GameObject& where, float volume) {
    // A local copy, because PlayOneShot takes a pointer; a null one marks an interface sound.
    const engine::Vector3 position = where.GetTransform().Position();
    engine::Engine::Current().GetSystem<engine::AudioSystem>().PlayOneShot(clip, &position, volume);
}

void Interface(const char* clip, float volume) {
    engine::Engine::Current().GetSystem<engine::AudioSystem>().PlayOneShot(clip, nullptr, volume);
}

}  // namespace GameSounds
