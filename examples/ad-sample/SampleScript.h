#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// Plays a list of timed clicks, as a player's taps: a JSON list of {"frame": N, "click": PATH}
// (frames counted from 1; PATH names objects from the scene's root, "Canvas/RewardBtn").
// An engine system of the sample's own: it runs at the start of each frame. Main thread only.
class SampleScript : public engine::EngineSystem {
public:
    struct Click {
        int frame = 1;
        std::string object;
    };

    // Throws std::runtime_error for a file it cannot read or an item it cannot play.
    static std::vector<Click> Read(const std::filesystem::path& file);

    void SetClicks(std::vector<Click> clicks) { clicks_ = std::move(clicks); }
    void BeginFrame() override;
    void SceneLoaded(int buildIndex) override;

private:
    std::vector<Click> clicks_;
    size_t next_ = 0;
};
