/*
 * Advances registered sources once per frame through references that are re-resolved at each use.
 * BeginFrame drops references that report none even while paused, so dead entries don't pile up
 * during a pause.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::Add(AudioSource& source) { sources_.emplace_back(&source); }

void AudioSystem::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::BeginFrame() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return s.IsNone(); });
    if (paused_) return;
    const float dt = Engine::Current().UnscaledDeltaTime();
    for (const Ref<AudioSource>& ref : sources_)
        if (AudioSource* s = ref.Get()) s->Advance(dt);
}

}  // namespace engine
