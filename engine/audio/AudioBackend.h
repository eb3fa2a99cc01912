#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class AudioClip;

// What is to be heard after a frame, worked out by the audio system from the sources, the
// listener and the switches: what a playback device needs and nothing of the scene's objects.
// Positions and directions are the engine's world coordinates (left-handed, +Y up, +Z forward).
struct AudioVoice {
    uint64_t id = 0;  // the source's; the same for as long as the source lives
    std::shared_ptr<const AudioClip> clip;
    uint64_t start = 0;  // changes whenever the source starts its clip over (play from the top)
    bool paused = false; // held where it is (the source's own pause or the global one)
    bool loop = false;
    float gain = 1;      // 0..1: the source's volume × master volume, 0 while muted or switched off
    float pitch = 1;     // playback speed, > 0
    bool spatial = false;  // heard from its position (else straight into both ears)
    Vector3 position{0, 0, 0};
    float minDistance = 1;  // metres: full volume within, falling as minDistance / distance beyond
    float maxDistance = 500;  // metres: no further fall beyond
};

struct AudioMix {
    Vector3 listenerPosition{0, 0, 0};
    Vector3 listenerForward{0, 0, 1};
    Vector3 listenerUp{0, 1, 0};
    // The sources that play or are held, by id in the order they started. A voice of an earlier
    // mix that is missing here has stopped.
    std::vector<AudioVoice> voices;
};

// A playback device the host gives the audio system (the desktop player's OpenAL, the page's Web
// Audio). Without one the engine keeps its sources' state only, and nothing is heard.
// Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // The frame's mix; called at the end of every frame, with the voices as they now are.
    virtual void Apply(const AudioMix& mix) = 0;
};

}  // namespace engine
