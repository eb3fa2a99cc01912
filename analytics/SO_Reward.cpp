/*
 * Counts calls to ShowRewardAd up to a required number and then starts over. Registering a
 * callback also restarts the count, and debug builds log each call.
 */
#include "analytics/SO_Reward.h"

#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace VeltoScripts {

namespace {
void DebugLog(const std::string& msg) {
    if (engine::Application::IsDebugBuild()) engine::Log::Info(msg);
}
}  // namespace

SO_Reward::SO_Reward() {
    SetName("SO_Reward");
}

// A second registration replaces the first callback, and requests counted so far are dropped.
void SO_Reward::RegisterToRewardReceiveCallbac(std::function<void()> method) {
    FncToCallOnRewardReceive = std::move(method);
    CurrentAdsCount = 0;
}

void SO_Reward::ShowRewardAd() {
    DebugLog("SO_Reward:  " + Name() + ".ShowRewardAd()");
    CurrentAdsCount++;
    const std::string count = "AdsCount:  " + std::to_string(CurrentAdsCount);
    const std::string required = std::to_string(_requiredAdsCount);
    // With 3 required, calls bring the count to 1, 2 and 3, and the third sets it back to 0. With
    // 1 or less required, each call completes at once.
    if (CurrentAdsCount >= _requiredAdsCount) {
        DebugLog(count + " >= _requiredAdsCount:  " + required);
        CurrentAdsCount = 0;
    } else {
        DebugLog(count + " < requiredAdsCount:  " + required);
    }
}

const bool SO_Reward::registered_ = [] {
    engine::RegisterAsset<SO_Reward>("VeltoScripts.SO_Reward")
        .Field("_adPlacementName", &SO_Reward::_adPlacementName)
        .Field("_description", &SO_Reward::_description)
        .Field("_requiredAdsCount", &SO_Reward::_requiredAdsCount)
        .Field("CurrentAdsCount", &SO_Reward::CurrentAdsCount)
        .Field("RewardIcon", &SO_Reward::RewardIcon)
        .Field("AdAvailableMsg", &SO_Reward::AdAvailableMsg)
        .Field("AdNotAvailableMsg", &SO_Reward::AdNotAvailableMsg)
        .Operation("ShowRewardAd", &SO_Reward::ShowRewardAd);
    return true;
}();

}  // namespace VeltoScripts
