// The product's sounds: every clip a content file or the game names is a file of content/audio that decodes,
// and the whole set stays small enough for the page to download.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Resources.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameSounds.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(THRONE_SOURCE_DIR) / "content";

// The clip names of every AudioSource in every scene, template and asset file.
std::set<std::string> NamedClips() {
    std::set<std::string> names;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            // A component's "type" names it; a field may be called "type" too (a Light's, a number).
            const auto type = j.find("type");
            if (type != j.end() && *type == "AudioSource" && j.contains("fields") && j["fields"].contains("clip"))
                names.insert(j["fields"]["clip"].get<std::string>());
            for (const auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const auto& value : j) walk(value);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent))
        if (entry.path().extension() == ".json") walk(JsonFile::Read(entry.path()));
    return names;
}

TEST(ProductSoundsTest, EveryClipNamedInContentIsThereAndDecodes) {
    LogCapture log;
    Resources::ClearSearchFolders();
    Resources::AddSearchFolder(kContent);
    AudioClip::ClearCache();
    std::set<std::string> names = NamedClips();
    EXPECT_TRUE(names.count("MenuMusic") && names.count("Bell")) << "the walk finds the scenes' sources";
    // What the game's scripts play, and every button's click.
    names.insert(GameSounds::All().begin(), GameSounds::All().end());
    names.insert(Button().clickSound);
    for (const std::string& name : names) {
        auto clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.04f) << name;
        EXPECT_LT(clip->Length(), 20.0f) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    Resources::ClearSearchFolders();
    AudioClip::ClearCache();

    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kContent / "audio")) bytes += entry.file_size();
    EXPECT_LT(bytes, 4u << 20) << "the sounds weigh " << bytes << " bytes";
}

}  // namespace
