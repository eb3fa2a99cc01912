#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::~AudioSystem() {
    // The device falls silent before the sources it plays are gone.
    if (backend_) backend_->Apply(AudioMix{});
}

void AudioSystem::Started(AudioSource& source) {
    if (source.listed_) return;
    source.listed_ = true;
    playing_.emplace_back(&source);
}

void AudioSystem::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) backend_->Apply(AudioMix{});
    backend_ = std::move(backend);
}

void AudioSystem::ListenerEnabled(AudioListener& listener) { listeners_.emplace_back(&listener); }

void AudioSystem::ListenerDisabled(AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l.Get() || l.Get() == &listener; });
}

void AudioSystem::PlayOneShot(const std::string& clip, const Vector3* position, float volume) {
    if (!backend_) return;
    OneShot shot;
    shot.voice.clip = AudioClip::Load(clip);
    if (!shot.voice.clip) return;
    // Ids of their own, apart from the sources' instance ids.
    shot.voice.id = (uint64_t(1) << 63) | ++oneShotCount_;
    shot.voice.start = 1;
    shot.voice.gain = std::clamp(volume, 0.0f, 1.0f);
    shot.voice.spatial = position != nullptr;
    if (position) shot.voice.position = *position;
    shot.left = shot.voice.clip->Length();
    oneShots_.push_back(std::move(shot));
}

void AudioSystem::BeginFrame() {
    const float dt = Engine::Current().UnscaledDeltaTime();
    // A one-shot in the world waits out the global pause; one of the interface does not.
    std::erase_if(oneShots_, [this, dt](OneShot& shot) {
        if (!paused_ || !shot.voice.spatial) shot.left -= dt;
        return shot.left <= 0;
    });
    // Stopped and destroyed sources leave the list; the order of the others is kept.
    std::erase_if(playing_, [this, dt](const Ref<AudioSource>& ref) {
        AudioSource* s = ref.Get();
        if (!s) return true;
        if (!s->playing_) {
            s->listed_ = false;
            return true;
        }
        if (!paused_ || s->ignoreListenerPause) s->Advance(dt);
        return false;
    });
}

AudioMix AudioSystem::BuildMix() {
    AudioMix mix;
    FillMix(mix);
    return mix;
}

void AudioSystem::FillMix(AudioMix& mix) {
    mix.voices.clear();
    mix.listenerPosition = {0, 0, 0};
    mix.listenerForward = {0, 0, 1};
    mix.listenerUp = {0, 1, 0};
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
        if (AudioListener* l = it->Get()) {
            const Transform& t = l->GetTransform();
            mix.listenerPosition = t.Position();
            mix.listenerForward = t.Forward();
            mix.listenerUp = t.Up();
            break;
        }
    }
    for (const Ref<AudioSource>& ref : playing_) {
        AudioSource* s = ref.Get();
        if (!s || !s->playing_) continue;
        AudioVoice v;
        v.clip = AudioClip::Load(s->clip);
        if (!v.clip) continue;
        // The clip's own length from now on, so the source ends when its sound does.
        s->clipLength = v.clip->Length();
        v.id = s->InstanceId();
        v.start = s->starts_;
        v.paused = s->paused_ || (paused_ && !s->ignoreListenerPause);
        v.loop = s->loop;
        const bool switchedOn = s->music ? musicOn_ : soundOn_;
        v.gain = s->mute || !switchedOn ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * volume_;
        v.pitch = std::clamp(s->pitch, 0.01f, 4.0f);
        v.spatial = s->spatialBlend > 0;
        v.position = s->GetTransform().Position();
        v.minDistance = std::max(s->minDistance, 0.01f);
        v.maxDistance = std::max(s->maxDistance, v.minDistance);
        mix.voices.push_back(std::move(v));
    }
    for (const OneShot& shot : oneShots_) {
        AudioVoice v = shot.voice;
        v.paused = paused_ && v.spatial;
        v.gain = soundOn_ ? v.gain * volume_ : 0.0f;
        mix.voices.push_back(std::move(v));
    }
}

void AudioSystem::EndFrame() {
    if (!backend_) return;
    FillMix(mix_);  // into last frame's lists: no allocation once they are long enough
    backend_->Apply(mix_);
}

}  // namespace engine
