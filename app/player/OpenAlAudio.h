#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace player {

// The engine's sound on OpenAL: OpenAL Soft on the desktop, Emscripten's OpenAL (Web Audio) in
// the page. One OpenAL source per voice of the mix, one buffer per clip, shared by its voices
// and kept while the device is open. Main thread only.
class OpenAlAudio : public engine::AudioBackend {
public:
    // The default device; nullptr when there is none, and why in `why`.
    static std::unique_ptr<OpenAlAudio> Open(std::string& why);
    ~OpenAlAudio() override;

    void Apply(const engine::AudioMix& mix) override;

    struct Device;  // OpenAL's device and context

private:
    OpenAlAudio() = default;
    struct Voice {
        unsigned source = 0;
        uint64_t start = 0;
        bool paused = false;
        uint64_t mixSeen = 0;
    };
    unsigned BufferOf(const std::shared_ptr<const engine::AudioClip>& clip);

    std::unique_ptr<Device> device_;
    std::unordered_map<uint64_t, Voice> voices_;  // by the source's id
    struct Buffer {
        std::shared_ptr<const engine::AudioClip> clip;
        unsigned buffer = 0;
    };
    std::unordered_map<const engine::AudioClip*, Buffer> buffers_;
    std::vector<unsigned> spareSources_;
    uint64_t mixes_ = 0;
};

}  // namespace player
