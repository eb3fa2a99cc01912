#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

// Advances every playing AudioSource at the start of each frame by the frame's unscaled delta,
// unless the global audio pause is on; holds that pause and the master volume. A source is listed
// when it starts playing and leaves the list once stopped or destroyed, so silent sources cost
// nothing. One per Engine (Engine::GetSystem<AudioSystem>()). Main thread only.
class AudioSystem : public EngineSystem {
public:
    // Lists a source that started playing (once, however often it starts).
    void Started(AudioSource& source);
    void BeginFrame() override;

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

private:
    std::vector<Ref<AudioSource>> playing_;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
