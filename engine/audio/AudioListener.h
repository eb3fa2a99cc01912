#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene (usually on the main camera): sounds are heard from its object's position,
// facing its forward direction. With several enabled, the last one enabled hears. The global
// audio switches are static here but belong to the current Engine, not to a listener; a fresh
// Engine starts unpaused at volume 1 with sound and music on. Main thread only.
class AudioListener : public Component {
public:
    // While paused, every playing source keeps its playing flag but does not advance and is not
    // heard (except those that ignore the pause).
    static bool Pause();
    static void SetPause(bool paused);
    // Master volume, 0..1.
    static float Volume();
    static void SetVolume(float volume);
    // The "Sound" switch (effects) and the "Music" switch (music sources).
    static bool SoundOn();
    static void SetSoundOn(bool on);
    static bool MusicOn();
    static void SetMusicOn(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
