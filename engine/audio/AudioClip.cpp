/*
 * Turns WAVE bytes into 16-bit clips and keeps them by name. Load checks the name, finds the file
 * and hands it to ReadWav, which reads it whole and passes the bytes to DecodeWav. Those two
 * report faults by throwing; Load turns a runtime error into a warning and a null clip. Clips and
 * refusals alike go into one process-wide cache that has no lock.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/Resources.h"

namespace engine {
namespace {

// The top byte is made unsigned before its shift, since a byte of 128 or more moved up 24 bits
// does not fit an int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// A clip of up to this many seconds; anything longer is not one of our sounds.
constexpr double kLongestClip = 600;

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;  // nullptr: refused
};
Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

float AudioClip::Length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(Frames()) / sampleRate) : 0.0f;
}

AudioClip AudioClip::DecodeWav(const std::vector<uint8_t>& bytes, const std::string& source) {
    auto fail = [&](const std::string& why) { return std::runtime_error("'" + source + "': " + why); };
    // The size test comes first so that both comparisons stay inside the buffer. The size field at
    // offset 4 is not consulted.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF WAVE file");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks: id, size, body padded to an even size. A chunk's size is checked against what is left.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = U32(chunk + 4);
        const size_t left = bytes.size() - at - 8;
        const bool isData = std::memcmp(chunk, "data", 4) == 0;
        // A writer that never went back to fill in its data size leaves it too large or 0xFFFFFFFF.
        if (size > left && !isData) throw fail("a chunk runs past the end of the file");
        // Only a data chunk can be cut short here: one claiming 0xFFFFFFFF bytes with 1000 left
        // gets a body of 1000, and the walk then ends.
        const size_t body = std::min(size, left);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) throw fail("the format chunk is too short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // In the extensible layout the real format code is the first two bytes of the
            // subformat, 24 bytes into the body, hence the 26 needed.
            if (format == kFormatExtensible && body >= 26) format = U16(chunk + 8 + 24);
        } else if (isData) {
            data = chunk + 8;
            dataSize = body;
        }
        // A 5-byte body advances 8 + 5 + 1 = 14. A missing last pad byte only puts the position
        // one past the end, which stops the loop.
        at += 8 + body + (body & 1);
    }
    // Zero also covers a format chunk that declares no channels, which would divide by zero below.
    if (!channels) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (channels > 2) throw fail(std::to_string(channels) + " channels (1 or 2 are played)");
    if (rate < 1000 || rate > 192000) throw fail("a sample rate of " + std::to_string(rate));
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt) throw fail("format " + std::to_string(format) + " of " + std::to_string(bits) + " bits");
    const size_t width = bits / 8;
    // Keeps whole frames only: 11 bytes of 16-bit stereo hold 5 samples, rounded down to 4.
    const size_t count = dataSize / width / channels * channels;
    // Tested before the resize, so an overlong file costs no sample memory.
    if (count / channels > kLongestClip * rate) throw fail("longer than " + std::to_string(int(kLongestClip)) + " s");

    AudioClip clip;
    clip.channels = channels;
    clip.sampleRate = static_cast<int>(rate);
    clip.samples.resize(count);
    for (size_t i = 0; i < count; i++) {
        const uint8_t* p = data + i * width;
        int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, p, 4);
            // Clamping lets NaN through, and it has no integer value; infinities become silence
            // too.
            if (!std::isfinite(f)) f = 0;
            v = static_cast<int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
            v = (static_cast<int32_t>(p[0]) - 128) << 8;  // 8-bit WAVE samples are unsigned
        } else {
            // The top 16 bits of a little-endian sample of any width.
            v = static_cast<int16_t>(U16(p + width - 2));
        }
        clip.samples[i] = static_cast<int16_t>(v);
    }
    return clip;
}

AudioClip AudioClip::ReadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("'" + file.string() + "': cannot be read");
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return DecodeWav(bytes, file.string());
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) {
    Cache& cache = TheCache();
    // A stored nullptr counts as found, so a refused name returns here without a second warning.
    if (auto found = cache.clips.find(name); found != cache.clips.end()) return found->second;
    std::shared_ptr<const AudioClip> clip;
    // A name is a plain file name: no folders, nothing that leaves audio/.
    const bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
    const std::filesystem::path file = plain ? Resources::FindFile("audio/" + name + ".wav") : std::filesystem::path();
    if (!plain) {
        Log::Warning("Audio: '" + name + "' is not a clip name");
    } else if (file.empty()) {
        Log::Warning("Audio: no clip '" + name + "' (audio/" + name + ".wav in the content folders)");
    } else {
        try {
            auto decoded = std::make_shared<AudioClip>(ReadWav(file));
            // Set while the clip is still mutable; the cache holds it as const.
            decoded->name = name;
            clip = std::move(decoded);
        } catch (const std::runtime_error& e) {
            Log::Warning(std::string("Audio: clip refused: ") + e.what());
        }
    }
    cache.clips.emplace(name, clip);
    return clip;
}

// Drops only the cache's references: a clip still held elsewhere lives on, and the next Load of
// its name decodes a separate copy.
void AudioClip::ClearCache() { TheCache().clips.clear(); }

}  // namespace engine
