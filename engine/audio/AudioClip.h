#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: 16-bit samples, interleaved when there is more than one channel. Read once
// from the resource store's folders ("audio/<name>.wav") and shared by every source that plays it.
// Main thread only (the cache); a loaded clip is immutable and may be read from any thread.
class AudioClip {
public:
    std::string name;
    int channels = 1;
    int sampleRate = 22050;  // frames per second
    std::vector<int16_t> samples;

    // Seconds of sound.
    float Length() const;
    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }

    // The clip of that name from the cache, else decoded from audio/<name>.wav of the first
    // resource folder holding it. nullptr, with one warning per name, when there is none or the
    // file cannot be decoded (and the name is not tried again until ClearCache).
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    static void ClearCache();

    // Decodes a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits, 1 or 2 channels) or 32-bit
    // float. Throws std::runtime_error naming the file and the fault.
    static AudioClip DecodeWav(const std::vector<uint8_t>& bytes, const std::string& source);
    static AudioClip ReadWav(const std::filesystem::path& file);
};

}  // namespace engine
