#pragma once

#include <memory>
#include <string>

#include "engine/data/Asset.h"

// What identifies the product: its maker, title and package, its store and policy links, and its
// ad account ids, with the ad networks' published sample ids beside them. Product data, loaded from
// the resource "ProductSettings"; the code holds none of these values. Read through ProductInfo.
class ProductSettings : public engine::Asset {
public:
    static constexpr const char* ResourceName = "ProductSettings";

    // The product's own AdMob account: the ids the saved ad data starts from.
    struct AdmobAccountIds {
        using IsDesignerRecord = void;
        std::string AppId;
        std::string AppOpenAdId;
        std::string BannerAdId;
        std::string RectBannerAdId;
        std::string InterstitialAdId;
        std::string InterstitialSplashAdId;
        std::string RewardedAdId;
    };

    // The AdMob network's published sample ids for one platform, for test builds.
    struct AdmobSampleIds {
        using IsDesignerRecord = void;
        std::string TestAppId;
        std::string TestAppOpenAdId;
        std::string TestBannerAdId;
        std::string TestBannerRectAdId;
        std::string TestInterstitialAdId;
        std::string TestInterstitialVideoAdId;
        std::string TestNativeAdvancedAdId;
        std::string TestNativeAdvancedVideoAdId;
        std::string TestRewardedAdId;
        std::string TestRewardedInterstitialAdId;
    };

    // The product's maker.
    std::string CompanyName;
    // The product's title.
    std::string ProductName;
    // The application package identifier.
    std::string PackageName;
    // The product's page on the Android store.
    std::string RateUsLink;
    // The product's page on the iOS store.
    std::string RateUsLinkIos;
    // The maker's developer page on the Android store.
    std::string MoreGamesLink;
    // The product's privacy policy page.
    std::string PrivacyPolicyLink;
    // The product's game id on the Unity network (Android).
    std::string UnityGameId;
    // The Unity network's test game id.
    std::string UnityTestGameId;
    AdmobAccountIds AdmobAccount;
    AdmobSampleIds AdmobSampleAndroid;
    AdmobSampleIds AdmobSampleIos;

    // The settings of the running product; none when no engine is running or the resource is
    // missing (the resource store reports that).
    static std::shared_ptr<ProductSettings> Current();
};
