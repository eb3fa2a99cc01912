#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "ads/core/SdkBannerAnchor.h"

// Settings of the Unity network that the ads manager carries and saves under "ClsUnity": the game
// id given to the SDK and the placement names. The defaults are the Android production placements.
class ClassUnity {
public:
    using IsDesignerRecord = void;

    std::string AppId;
    // When false the Unity network is never initialised.
    bool IsAdsOn = true;
    SdkBannerAnchor BannerPosition = SdkBannerAnchor::TopCenter;
    std::string BannerAdPlacement = "Banner_Android";
    // Also used for app-open requests.
    std::string InterstitialAdPlacement = "Interstitial_Android";
    std::string RewardedAdPlacement = "Rewarded_Android";
};

void to_json(nlohmann::json& j, const ClassUnity& record);
void from_json(const nlohmann::json& j, ClassUnity& record);
