/*
 * Passes the pause state, volume and sound and music switches through to the current engine's
 * AudioSystem, so no value is kept here. Enabling and disabling hand the component itself to that
 * system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/Register.h"

namespace engine {
namespace {
// Exists for its initialiser, which registers the component during static initialisation.
const bool registered = [] {
    RegisterComponent<AudioListener>("AudioListener");
    return true;
}();

// Looked up on every call, so it follows whichever engine is current.
AudioSystem& Audio() { return Engine::Current().GetSystem<AudioSystem>(); }
}  // namespace

bool AudioListener::Pause() { return Audio().Paused(); }
void AudioListener::SetPause(bool paused) { Audio().SetPaused(paused); }
float AudioListener::Volume() { return Audio().Volume(); }
void AudioListener::SetVolume(float volume) { Audio().SetVolume(volume); }
bool AudioListener::SoundOn() { return Audio().SoundOn(); }
void AudioListener::SetSoundOn(bool on) { Audio().SetSoundOn(on); }
bool AudioListener::MusicOn() { return Audio().MusicOn(); }
void AudioListener::SetMusicOn(bool on) { Audio().SetMusicOn(on); }

void AudioListener::OnEnable() { Audio().ListenerEnabled(*this); }
void AudioListener::OnDisable() { Audio().ListenerDisabled(*this); }

}  // namespace engine
