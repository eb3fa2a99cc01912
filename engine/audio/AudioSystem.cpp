#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSystem::Started(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    playing_.emplace_back(&source);
}

void AudioSystem::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::BeginFrame() {
    const float dt = Engine::Current().UnscaledDeltaTime();
    // Stopped and destroyed sources leave the list; the order of the others is kept.
    std::erase_if(playing_, [this, dt](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.Get();
        if (!s) return true;
        if (!s->playing_) {
            s->listed_ = false;
            return true;
        }
        if (!paused_) s->Advance(dt);
        return false;
    });
}

}  // namespace engine
