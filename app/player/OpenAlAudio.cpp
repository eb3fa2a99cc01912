/*
 * Plays the engine's audio mix through OpenAL. Open makes the device and context; after that Apply
 * takes a complete mix each time and brings the OpenAL sources in line with it, matching voices by
 * id, starting, pausing and adjusting them, and taking back the sources of voices that are gone.
 * BufferOf uploads a clip on first use and keeps it until the destructor. The OpenAL calls act on
 * the current context, so Open has to succeed before them and the destructor gives the context up
 * last.
 */
#include "app/player/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioClip.h"

namespace player {

// Plain handles that do not release themselves: Open closes them when it fails, the destructor of
// OpenAlAudio otherwise.
struct OpenAlAudio::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

namespace {

// OpenAL is right-handed with -Z ahead; the engine is left-handed with +Z ahead. Mirroring Z keeps
// left on the left.
void Put(ALuint source, ALenum what, const engine::Vector3& v) { alSource3f(source, what, v.x, v.y, -v.z); }

}  // namespace

std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(std::string& why) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        why = "no audio device could be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context || !alcMakeContextCurrent(device->context)) {
        // The context may exist and still not have become current; it has to go before its device
        // can be closed.
        if (device->context) alcDestroyContext(device->context);
        alcCloseDevice(device->device);
        why = "the audio device refused a context";
        return nullptr;
    }
    // Full volume within a source's minDistance, falling as minDistance / distance up to its
    // maxDistance.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    std::unique_ptr<OpenAlAudio> audio(new OpenAlAudio());
    audio->device_ = std::move(device);
    return audio;
}

OpenAlAudio::~OpenAlAudio() {
    // Sources in use join the spare ones so that one loop releases both.
    for (auto& [id, voice] : voices_) spareSources_.push_back(voice.source);
    for (ALuint source : spareSources_) {
        alSourceStop(source);
        // OpenAL does not delete a buffer that is still attached to a source, so the sources let
        // go here, before the buffers are deleted.
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.buffer);
    // A context should not be current when it is destroyed, and the device can close only after
    // its context is gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(device_->context);
    alcCloseDevice(device_->device);
}

ALuint OpenAlAudio::BufferOf(const std::shared_ptr<const engine::AudioClip>& clip) {
    // The key is the clip's address: two clip objects with equal samples get a buffer each, and
    // samples changed after the first upload are not sent again.
    if (auto found = buffers_.find(clip.get()); found != buffers_.end()) return found->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 88200 samples of 16 bits make 176400. Any channel count other than 2
    // is taken as mono.
    alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    buffers_.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

void OpenAlAudio::Apply(const engine::AudioMix& mix) {
    // Stamps this mix. Voices found in it take the number, and those left with an older one are
    // dropped at the end.
    const uint64_t seen = ++mixes_;
    alListener3f(AL_POSITION, mix.listenerPosition.x, mix.listenerPosition.y, -mix.listenerPosition.z);
    // Forward, then up, as OpenAL expects; Z is negated as in Put, so that listener and sources
    // stay in one space.
    const ALfloat orientation[6] = {mix.listenerForward.x, mix.listenerForward.y, -mix.listenerForward.z,
                                    mix.listenerUp.x,      mix.listenerUp.y,      -mix.listenerUp.z};
    alListenerfv(AL_ORIENTATION, orientation);

    for (const engine::AudioVoice& v : mix.voices) {
        auto [it, added] = voices_.try_emplace(v.id);
        Voice& voice = it->second;
        voice.mixSeen = seen;
        if (added) {
            if (!spareSources_.empty()) {
                // A reused source still has its last voice's settings; the lines below overwrite
                // those that matter to the new one.
                voice.source = spareSources_.back();
                spareSources_.pop_back();
            } else {
                alGenSources(1, &voice.source);
                if (alGetError() != AL_NO_ERROR) {  // out of sources: this one is not heard
                    // With its entry gone the voice counts as new in the next mix, so a source is
                    // tried for again then.
                    voices_.erase(it);
                    continue;
                }
            }
        }
        const ALuint s = voice.source;
        alSourcef(s, AL_GAIN, v.gain);
        alSourcef(s, AL_PITCH, v.pitch);
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        if (v.spatial) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            Put(s, AL_POSITION, v.position);
            // With a minDistance of 2, a voice 8 away plays at 2 / 8 = 0.25 of its gain; a
            // maxDistance of 4 would hold it at 0.5.
            alSourcef(s, AL_REFERENCE_DISTANCE, v.minDistance);
            alSourcef(s, AL_MAX_DISTANCE, v.maxDistance);
            alSourcef(s, AL_ROLLOFF_FACTOR, 1);
        } else {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            // At the listener's own position and without rolloff, the voice is neither panned nor
            // weakened by distance.
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        }
        if (added || voice.start != v.start) {
            // Started (again) from the top.
            alSourceStop(s);
            // OpenAL refuses a new buffer on a playing or paused source, hence the stop first.
            alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferOf(v.clip)));
            voice.start = v.start;
            voice.paused = v.paused;
            if (v.paused) alSourcePause(s);  // held before it was heard: starts when let go
            else alSourcePlay(s);
            continue;
        }
        if (v.paused != voice.paused) {
            ALint state = AL_STOPPED;
            // The source's real state is asked for because a clip may have run out by itself. It
            // is then AL_STOPPED, which neither test below matches, so ending a pause does not
            // replay it.
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (v.paused && state == AL_PLAYING) alSourcePause(s);
            // A held source goes on; one held before its first sound starts now.
            if (!v.paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(s);
            voice.paused = v.paused;
        }
    }
    // Voices that left the mix have stopped.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.mixSeen == seen) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        spareSources_.push_back(it->second.source);
        // The erase returns the next entry, so this path does not advance the iterator. Should the
        // id come back later, it counts as new and starts from the top.
        it = voices_.erase(it);
    }
}

}  // namespace player
