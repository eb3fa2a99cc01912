#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioListener;
class AudioSource;

// Advances every playing AudioSource at the start of each frame by the frame's unscaled delta,
// unless the global audio pause is on; holds that pause, the master volume and the "Sound" and
// "Music" switches. A source is listed when it starts playing and leaves the list once stopped or
// destroyed, so silent sources cost nothing. With a playback device (SetBackend), the end of each
// frame hands it the mix of the listed sources as the last enabled AudioListener hears them.
// One per Engine (Engine::GetSystem<AudioSystem>()). Main thread only.
class AudioSystem : public EngineSystem {
public:
    ~AudioSystem() override;

    // Lists a source that started playing (once, however often it starts).
    void Started(AudioSource& source);
    void BeginFrame() override;
    void EndFrame() override;

    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Effects ("Sound") and music ("Music") are heard while on; both start on with every engine.
    bool SoundOn() const { return soundOn_; }
    void SetSoundOn(bool on) { soundOn_ = on; }
    bool MusicOn() const { return musicOn_; }
    void SetMusicOn(bool on) { musicOn_ = on; }

    // The playback device from now on; nullptr: none (the engine keeps state only). A device's
    // clips are read when their sources play, and a source's clipLength becomes its clip's.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* Backend() const { return backend_.get(); }

    void ListenerEnabled(AudioListener& listener);
    void ListenerDisabled(AudioListener& listener);

    // A clip heard once, without a source: at a point of the world (an effect, held by the global
    // pause), or with position nullptr from the interface (straight into both ears, through the
    // global pause). Only with a playback device; without one nothing is kept. volume 0..1.
    void PlayOneShot(const std::string& clip, const Vector3* position, float volume = 1);

    // The mix as it would be handed to the device now (what EndFrame gives it).
    AudioMix BuildMix();

private:
    void FillMix(AudioMix& mix);

    std::vector<Ref<AudioSource>> playing_;
    struct OneShot {
        AudioVoice voice;
        double left;  // real seconds of sound to go
    };
    std::vector<OneShot> oneShots_;
    uint64_t oneShotCount_ = 0;
    std::vector<Ref<AudioListener>> listeners_;  // enabled ones, in the order they were enabled
    std::unique_ptr<AudioBackend> backend_;
    AudioMix mix_;  // reused from frame to frame
    bool paused_ = false;
    float volume_ = 1;
    bool soundOn_ = true;
    bool musicOn_ = true;
};

}  // namespace engine
