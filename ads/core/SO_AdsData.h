#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// Ad data that can be saved on the device, under the asset's own name.
class SO_AdsData : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/Ads/SO_AdsData";

    class ClsData {
    public:
        using IsDesignerRecord = void;

        ClsData();  // declared: see ClsDB

        bool IsAdsOn = true;
    };

    // Starts from the product's AdMob account ids (ProductSettings).
    class ClsAdmob {
    public:
        using IsDesignerRecord = void;

        ClsAdmob();

        bool IsAdsOn = true;
        std::string AppId;
        bool IsAppOpenAdOn = true;
        std::string AppOpenAdId;
        bool IsBannerAdOn = true;
        std::string BannerAdId;
        bool IsRectBannerAdOn = true;
        std::string RectBannerAdId;
        bool IsInterstitialAdOn = true;
        std::string InterstitialAdId;
        bool IsInterstitialSplashAdOn = true;
        std::string InterstitialSplashAdId;
        bool IsRewardedAdOn = true;
        std::string RewardedAdId;
        bool IsRewardedInterstitialAdOn = true;
        std::string RewardedInterstitialAdId;
    };

    class ClsFacebook {
    public:
        using IsDesignerRecord = void;

        ClsFacebook();  // declared: see ClsDB

        bool IsAdsOn = true;
        std::string AppId;
        std::string BannerAdId;
        std::string InterstitialAdId;
        std::string RewardedAdId;
    };

    // Starts from the product's Unity game id (ProductSettings).
    class ClsUnity {
    public:
        using IsDesignerRecord = void;

        ClsUnity();

        bool IsAdsOn = true;
        std::string AppId;
    };

    class ClsAppLovin {
    public:
        using IsDesignerRecord = void;

        ClsAppLovin();  // declared: see ClsDB

        bool IsAdsOn = true;
        std::string AppId;
        std::string BannerAdId;
        std::string InterstitialAdId;
        std::string InterstitialSplashAdId;
        std::string RewardedAdId;
    };

    // A new ClsDB holds none of its sub-records: they come from the asset's authored data or from
    // a loaded record. Each sub-record declares its constructor: clang decides whether a nested
    // class with member initialisers is default-constructible before the enclosing class is
    // complete, answers "no", and std::optional then cannot create it.
    class ClsDB {
    public:
        using IsDesignerRecord = void;
        std::optional<ClsData> Data;
        std::optional<ClsAdmob> Admob;
        std::optional<ClsFacebook> Facebook;
        std::optional<ClsUnity> Unity;
        std::optional<ClsAppLovin> AppLovin;
    };

    static inline engine::RunStatic<engine::Ref<SO_AdsData>> instance;

    // Set once loading has been tried.
    bool IsDataLoaded = false;
    ClsDB DB;

    SO_AdsData();

    // The cached asset, else the root asset's SoAdsData (then cached); none without them.
    // Main thread only.
    static SO_AdsData* Instance();

    // Saves DB under the asset's name.
    void FncSaveData();
    // Once: replaces DB with the record saved under the asset's name, if there is one.
    void FncLoadData();
};

void to_json(nlohmann::json& j, const SO_AdsData::ClsDB& record);
void from_json(const nlohmann::json& j, SO_AdsData::ClsDB& record);

}  // namespace VeltoAdScripts
