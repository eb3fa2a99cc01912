/*
 * Reads timed clicks from JSON and presses the named buttons as frames pass. Read checks and sorts
 * the list, SetClicks stores it, and BeginFrame moves next_ through it, looking up each object
 * only when its click is due. next_ only moves forward, so the list should be set before frames
 * run.
 */
#include "SampleScript.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectPath.h"
#include "engine/ui/Button.h"

std::vector<SampleScript::Click> SampleScript::Read(const std::filesystem::path& file) {
    const nlohmann::json list = engine::JsonFile::Read(file);
    if (!list.is_array()) throw std::runtime_error(file.string() + ": expected a list of clicks");
    std::vector<Click> clicks;
    for (const auto& item : list) {
        if (!item.is_object() || !item.contains("frame") || !item["frame"].is_number_integer() ||
            !item.contains("click") || !item["click"].is_string())
            throw std::runtime_error(file.string() + ": each item is {\"frame\": N, \"click\": PATH}");
        clicks.push_back({item["frame"].get<int>(), item["click"].get<std::string>()});
    }
    // BeginFrame stops at the first click not yet due, so frames must ascend; the stable sort
    // keeps clicks of one frame in file order.
    std::stable_sort(clicks.begin(), clicks.end(), [](const Click& a, const Click& b) { return a.frame < b.frame; });
    return clicks;
}

void SampleScript::BeginFrame() {
    const auto frame = static_cast<int64_t>(engine::Engine::Current().FrameCount());
    // With <= a click whose frame has already passed, such as frame 0, still plays at the next
    // call.
    while (next_ < clicks_.size() && clicks_[next_].frame <= frame) {
        // Advancing before the lookup means a click without a button is logged once and not
        // retried.
        const Click& click = clicks_[next_++];
        engine::GameObject* object = engine::ObjectPath::FindLoaded(click.object);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::Error("Sample, frame " + std::to_string(frame) + ": no button '" + click.object + "'");
            continue;
        }
        engine::Log::Info("Sample, frame " + std::to_string(frame) + ": click '" + click.object + "'");
        // Like a tap: nothing happens on a hidden or disabled button.
        button->Click();
    }
}

void SampleScript::SceneLoaded(int buildIndex) {
    engine::Log::Info("Sample: scene '" + engine::SceneManager::GetSceneByBuildIndex(buildIndex).name + "' loaded");
}
