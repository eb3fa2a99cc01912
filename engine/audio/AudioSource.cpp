/*
 * Keeps a source's playback state as two flags and a clock that the audio system moves on. Play
 * rewinds and lists the source through AudioSystem::Started; BeginFrame then calls Advance while
 * the playing flag stands, and drops the source from its list once Stop has cleared it. Pausing
 * leaves the source listed with its time held.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterComponent<AudioSource>("AudioSource")
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("clipLength", &AudioSource::clipLength)
        .Field("pitch", &AudioSource::pitch)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("music", &AudioSource::music)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    return true;
}();

// Playback time is summed from float frame deltas; within this of the clip's end counts as the
// end, so a 1 s clip ends after 50 frames of 0.02 s instead of 51.
constexpr double kReached = 1e-6;
}  // namespace

void AudioSource::PlayClipAtPoint(const std::string& clip, const Vector3& position, float volume) {
    Engine::Current().GetSystem<AudioSystem>().PlayOneShot(clip, &position, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning(Describe() + ": cannot play a disabled audio source");
        return;
    }
    playing_ = true;
    paused_ = false;
    time_ = 0;
    // Handed out as the voice's start number, so a restart can be told from the run before it
    // although the instance id is the same.
    starts_++;
    startFrame_ = Engine::Current().FrameCount();
    Engine::Current().GetSystem<AudioSystem>().Started(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Advance(float realSeconds) {
    // A source started in frame 10 first advances in frame 11, so time that passed before it
    // started is not counted.
    if (!IsPlaying() || startFrame_ >= Engine::Current().FrameCount()) return;
    const double length = std::max(0.0, static_cast<double>(clipLength));
    // A negative pitch counts as 0: the clock stands still.
    time_ += realSeconds * static_cast<double>(std::max(pitch, 0.0f));
    if (time_ + kReached < length) return;
    // The remainder is kept, so a 1 s loop at 2.3 goes on from 0.3. A loop of length 0 stops
    // instead, as fmod by 0 gives NaN.
    if (loop && length > 0) {
        time_ = std::fmod(time_, length);
        // Within the tolerance fmod can leave the time just short of the end, such as 0.9999995 of
        // 1; that is the start of the next round.
        if (time_ + kReached >= length) time_ = 0;
    } else {
        Stop();
    }
}

}  // namespace engine
