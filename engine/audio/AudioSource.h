#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Plays a sound clip. The engine keeps whether it plays and how far; when the host gave the audio
// system a playback device (the desktop player, the page), the clip is heard from the source's
// object, as the scene's AudioListener hears it.
//
// Time: a playing source advances by unscaled (real) seconds at the start of each frame, from the
// frame after the one it started in; the time scale does not touch it. It does not advance while
// paused by Pause() or while the global audio pause is on (AudioListener::SetPause), and keeps
// its playing flag through the global pause. A looping source wraps at clipLength; any other
// stops there. Disabling the source or deactivating its object stops it.
// Main thread only.
class AudioSource : public Component {
public:
    bool playOnAwake = true;  // play whenever the source becomes active and enabled
    bool loop = false;
    std::string clip;        // resource name of the sound
    float volume = 1;        // 0..1
    bool mute = false;
    float clipLength = 1;    // seconds of the clip; replaced by the clip file's own length when
                             // it is played with a playback device
    float pitch = 1;         // playback speed (1 as recorded, 2 an octave up), more than 0
    // 0: heard the same wherever it is (music, the interface); 1: heard from its object's position,
    // quieter with distance. Values between count as 1.
    float spatialBlend = 1;
    float minDistance = 1;   // metres within which a spatial source is at full volume
    float maxDistance = 500; // metres beyond which it gets no quieter
    bool music = false;      // music (the "Music" switch) rather than an effect (the "Sound" switch)
    // Plays on through the global audio pause (the interface's clicks on a paused screen).
    bool ignoreListenerPause = false;

    // The clip heard once at a point of the world, as an effect (Unity's PlayClipAtPoint, without
    // an object: only a playback device keeps it).
    static void PlayClipAtPoint(const std::string& clip, const Vector3& position, float volume = 1);

    // Starts the clip from the beginning. A source that is not active and enabled cannot play: a
    // warning is logged and nothing changes.
    void Play();
    // Stops and rewinds.
    void Stop();
    // Holds the clip where it is; Play starts it over, UnPause goes on from here.
    void Pause();
    void UnPause();
    // Playing and not paused by Pause(); the global audio pause does not clear it.
    bool IsPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float PlaybackTime() const { return static_cast<float>(time_); }
    // Held by Pause() (the global pause aside).
    bool IsPaused() const { return playing_ && paused_; }
    // Counts the times the clip was started from the top.
    uint64_t Starts() const { return starts_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void Advance(float realSeconds);

    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    uint64_t startFrame_ = 0;
    uint64_t starts_ = 0;
    bool listed_ = false;  // in the audio system's playing list
};

}  // namespace engine
