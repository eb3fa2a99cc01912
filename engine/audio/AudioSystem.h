#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

// Advances every playing AudioSource at the start of each frame by the frame's unscaled delta,
// unless the global audio pause is on; holds that pause and the master volume. One per Engine
// (Engine::GetSystem<AudioSystem>()). Main thread only.
class AudioSystem : public EngineSystem {
public:
    void Add(AudioSource& source);
    void BeginFrame() override;

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

private:
    std::vector<Ref<AudioSource>> sources_;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
