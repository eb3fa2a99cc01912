#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene (usually on the main camera), and the global audio switches. The
// switches belong to the current Engine, not to a listener; a fresh Engine starts unpaused at
// volume 1. Main thread only.
class AudioListener : public Component {
public:
    // While paused, every playing source keeps its playing flag but does not advance.
    static bool Pause();
    static void SetPause(bool paused);
    // Master volume, 0..1.
    static float Volume();
    static void SetVolume(float volume);
};

}  // namespace engine
