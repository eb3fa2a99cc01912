#pragma once

#include <string>
#include <string_view>

#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// One ad network's ids, carried for the designer; the running system reads none of them.
class SO_AdNetwork : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Ads/SO_AdNetwork";

    class ClsAdIds {
    public:
        using IsDesignerRecord = void;

        std::string AppOpenAdId;
        std::string BannerAdId;
        std::string BannerRectAdId;
        std::string InterstitialAdId;
        std::string InterstitialSplashAdId;
        std::string NativeAdId;
        std::string RewardedAdId;
        std::string RewardedIntesrtitialAdId;
    };

    bool IsInitialized = false;
    std::string AppId;
    ClsAdIds AdIds;

    SO_AdNetwork();
};

}  // namespace VeltoAdScripts
