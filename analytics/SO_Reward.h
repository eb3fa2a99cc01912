#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/data/Asset.h"

namespace VeltoScripts {

// Counts rewarded-ad requests towards a required number. The count lives in memory, on the asset,
// so it carries across scene loads but not across runs. It requests no ad and never calls the
// registered reward callback. Main thread only.
class SO_Reward : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Ads/SO_Reward";

private:
    std::string _adPlacementName;
    std::string _description;
    // Number of counted requests that completes a reward.
    int32_t _requiredAdsCount = 1;

public:
    // This is an auto updated value, it increments when user watches a rewarded ad.
    int32_t CurrentAdsCount = 0;
    // Resource name of the reward's picture.
    std::string RewardIcon;
    std::string AdAvailableMsg;
    std::string AdNotAvailableMsg;

    SO_Reward();

    // Keeps method as the reward callback and starts the count afresh.
    void RegisterToRewardReceiveCallbac(std::function<void()> method);
    // Counts one request; a count that reaches the required number completes and starts again at
    // 0. Debug builds log each step.
    void ShowRewardAd();

private:
    std::function<void()> FncToCallOnRewardReceive;

    static const bool registered_;
};

}  // namespace VeltoScripts
