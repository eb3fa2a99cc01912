/*
 * Connects the Unity network's settings record to JSON through the shared RecordJson helpers, and
 * registers its fields by name while the namespace constant is initialised.
 */
#include "ads/core/ClassUnity.h"

#include "ads/core/RecordJson.h"
#include "engine/data/Register.h"

void to_json(nlohmann::json& j, const ClassUnity& record) {
    j = VeltoAdScripts::RecordToJson(record);
}
void from_json(const nlohmann::json& j, ClassUnity& record) {
    VeltoAdScripts::RecordFromJson(j, record);
}

namespace {
const bool registered = [] {
    // The names are strings separate from the members, so renaming a member leaves its registered
    // name unchanged.
    engine::RegisterRecord<ClassUnity>("ClassUnity")
        .Field("AppId", &ClassUnity::AppId)
        .Field("IsAdsOn", &ClassUnity::IsAdsOn)
        .Field("BannerPosition", &ClassUnity::BannerPosition)
        .Field("BannerAdPlacement", &ClassUnity::BannerAdPlacement)
        .Field("InterstitialAdPlacement", &ClassUnity::InterstitialAdPlacement)
        .Field("RewardedAdPlacement", &ClassUnity::RewardedAdPlacement);
    return true;
}();
}  // namespace
