#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoScripts {

// The remote-configuration record, which can be saved on the device under the asset's own name.
// Nothing fills it from a remote service: it holds its defaults, the asset's authored data or
// what was saved. Main thread only.
class SO_Firebase : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Firebase/SO_Firebase";
    static constexpr const char* ResourceName = "SO_Firebase";

    // The AdMob network and its ad types, then one switch per other network.
    class ClsAdSdkBools {
    public:
        using IsDesignerRecord = void;
        bool IsAdmobAdsOn = true;
        bool IsAdmobAppOpenAdOn = true;
        bool IsAdmobBannerAdOn = true;
        bool IsAdmobBannerRectAdOn = true;
        bool IsAdmobInterstitialAdOn = true;
        bool IsAdmobInterstitialSplashAdOn = true;
        bool IsAdmobRewardedAdOn = true;
        bool IsAdmobRewardedInterstitialAdOn = true;
        bool IsAdmobNativeAdOn = true;
        bool IsAppLovinAdsOn = true;
        bool IsFacebookAdsOn = true;
        bool IsUnityAdsOn = true;
    };

    // Remote overrides of the ads settings asset's full-screen pacing, each one ignored while
    // negative (the asset's value holds): seconds between shows, shows per session.
    class ClsPacing {
    public:
        using IsDesignerRecord = void;
        float InterstitialMinSecondsBetweenShows = -1;
        int32_t InterstitialMaxShowsPerSession = -1;
        float InterstitialSplashMinSecondsBetweenShows = -1;
        int32_t InterstitialSplashMaxShowsPerSession = -1;
        float RewardedMinSecondsBetweenShows = -1;
        int32_t RewardedMaxShowsPerSession = -1;
    };

    class ClsDB {
    public:
        using IsDesignerRecord = void;
        // Remote-config data.
        float Version = 0;
        bool IsAdsOn = true;
        ClsAdSdkBools AdSdkBools;
        // In-game data.
        std::string InGameMsg;
        float Reward = 0;
        // Links.
        std::string RateUs;
        std::string MoreGames;
        std::string PrivacyPolicy;
        // Ad pacing.
        ClsPacing Pacing;
    };

    static inline engine::RunStatic<engine::Ref<SO_Firebase>> instance;

    ClsDB DB;

    SO_Firebase();

    // The asset of the resource "SO_Firebase", loaded when none is cached; none when that
    // resource is missing or not an SO_Firebase.
    static SO_Firebase* Instance();

    // Stores DB under the asset's name.
    void FncSaveData();
    // Loads DB from the record stored under the asset's name, members it lacks taking their
    // defaults; with nothing stored, resets it (which stores the default record). A stored record
    // that cannot be read is reported to the log and gives the default record.
    void FncLoadData();
    // Replaces DB with a default record and stores it.
    void FncResetData();
};

void to_json(nlohmann::json& j, const SO_Firebase::ClsDB& record);
void from_json(const nlohmann::json& j, SO_Firebase::ClsDB& record);

}  // namespace VeltoScripts
