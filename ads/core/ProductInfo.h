/*
 * Gives the program one static place to ask for the product's identity, links and ad ids, the ids
 * grouped by network and then by platform. Two kinds of member stand side by side: constants fixed
 * at compile time, and functions that look their value up in the product settings on each call.
 * Callers choose the platform and the test or live id themselves, as nothing here switches between
 * them. No object is needed, and the class holds no changing state.
 */
#pragma once

#include <string>
#include <string_view>

// The product's constants. Those that are product data (its identity, links and ad ids) read the
// product settings (ProductSettings) and are empty when there are none; the rest are fixed here.
// Main thread only.
class ProductInfo {
public:
    // Returns by value, as the other functions here do, so keep the result in a std::string: a
    // string_view set from the call would point into a temporary that is gone at the end of the
    // statement.
    static std::string CompanyName();
    static std::string ProductName();
    static std::string PackageName();
    // A compile-time value, so settings loaded at run time do not change it.
    static constexpr std::string_view Version = "0.0.1";
    static constexpr int BundleVersionCode = 1;
    // Versions of the outside SDKs the product was configured for.
    static constexpr std::string_view AdmobVersion = "8.3.0";
    static constexpr std::string_view UnityAdsVersion = "4.4.2";
    static constexpr std::string_view FirebaseVersion = "11.3.0";

    class ClsLinks {
    public:
        static std::string RateUs();
        static std::string RateUs_iOS();
        static std::string MoreGames();
        // A constant where its Android counterpart is a function; ProductSettings has no field for
        // this link.
        static constexpr std::string_view MoreGames_iOS = "";
        static std::string PrivacyPolicy();
    };

    class ClsAdmob {
    public:
        // The Test... ids are the AdMob network's published samples for the platform.
        class AndroidIds {
        public:
            // These constants are independent of the AdmobAccount record in ProductSettings:
            // changing one does not change the other.
            static constexpr std::string_view AppId = "";
            static constexpr std::string_view AppOpenAdId = "";
            static constexpr std::string_view BannerAdId = "";
            static constexpr std::string_view BannerRectAdId = "";
            static constexpr std::string_view InterstitialAdId = "";
            static constexpr std::string_view InterstitialSplashAdId = "";
            static constexpr std::string_view NativeAdId = "";
            static constexpr std::string_view RewardedAdId = "";
            static constexpr std::string_view RewardedInterstitialAdId = "";
            // The samples do not mirror the constants above one for one: there are two native and
            // two interstitial ids, and none for InterstitialSplashAdId.
            static std::string TestAppId();
            static std::string TestAppOpenAdId();
            static std::string TestBannerAdId();
            static std::string TestBannerRectAdId();
            static std::string TestInterstitialAdId();
            static std::string TestInterstitialVideoAdId();
            static std::string TestNativeAdvancedAdId();
            static std::string TestNativeAdvancedVideoAdId();
            static std::string TestRewardedAdId();
            static std::string TestRewardedInterstitialAdId();
        };
        class IOSIds {
        public:
            static constexpr std::string_view AppId = "";
            static constexpr std::string_view AppOpenAdId = "";
            static constexpr std::string_view BannerAdId = "";
            static constexpr std::string_view BannerRectAdId = "";
            static constexpr std::string_view InterstitialAdId = "";
            static constexpr std::string_view InterstitialSplashAdId = "";
            static constexpr std::string_view NativeAdId = "";
            static constexpr std::string_view RewardedAdId = "";
            static constexpr std::string_view RewardedInterstitialAdId = "";
            static std::string TestAppId();
            static std::string TestAppOpenAdId();
            static std::string TestBannerAdId();
            static std::string TestBannerRectAdId();
            static std::string TestInterstitialAdId();
            static std::string TestInterstitialVideoAdId();
            static std::string TestNativeAdvancedAdId();
            static std::string TestNativeAdvancedVideoAdId();
            static std::string TestRewardedAdId();
            static std::string TestRewardedInterstitialAdId();
        };
    };

    class ClsUnity {
    public:
        class AndroidIds {
        public:
            // The product's game id on the Unity network.
            static std::string AppId();
            // The live and test names differ by word order alone, Banner_Android here and
            // Android_Banner below, so they are easily mixed up.
            static constexpr std::string_view BannerAd = "Banner_Android";
            static constexpr std::string_view InterstitialAd = "Interstitial_Android";
            static constexpr std::string_view RewardedAd = "Rewarded_Android";
            static std::string TestAppId();
            static constexpr std::string_view Test_BannerAd = "Android_Banner";
            static constexpr std::string_view Test_InterstitialAd = "Android_Interstitial";
            static constexpr std::string_view Test_RewardedAd = "Android_Rewarded";
        };
        class IOSIds {
        public:
            // A constant here, while the Android AppId is a function that reads UnityGameId.
            static constexpr std::string_view AppId = "";
            static constexpr std::string_view BannerAd = "iOS_Banner";
            static constexpr std::string_view InterstitialAd = "iOS_Interstitial";
            static constexpr std::string_view RewardedAd = "iOS_Rewarded";
            // The same test game id as on Android.
            static std::string TestAppId();
            // On this platform the test names equal the live ones, but they are separate
            // constants, so an edit to one leaves the other as it was.
            static constexpr std::string_view Test_BannerAd = "iOS_Banner";
            static constexpr std::string_view Test_InterstitialAd = "iOS_Interstitial";
            static constexpr std::string_view Test_RewardedAd = "iOS_Rewarded";
        };
    };
};
