#pragma once

#include <string_view>

namespace VeltoScripts {

// Each key's text is its own name, written once so that the two cannot drift apart.
#define VELTO_CONFIG_KEY(key) static constexpr std::string_view key = #key

// The names of the remote-configuration entries. The general, link and switch keys bear the
// names of the SO_Firebase record's fields.
class ConfigKeys {
public:
    class ClsDefaultData {
    public:
        VELTO_CONFIG_KEY(AdSdkType);
    };

    // General.
    VELTO_CONFIG_KEY(IsVersionCheckOn);
    VELTO_CONFIG_KEY(Version);
    VELTO_CONFIG_KEY(IsAdsOn);
    VELTO_CONFIG_KEY(InGameMsg);
    VELTO_CONFIG_KEY(Reward);
    VELTO_CONFIG_KEY(LanguageOrder);

    // Links.
    VELTO_CONFIG_KEY(RateUs);
    VELTO_CONFIG_KEY(RateUs_iOS);
    VELTO_CONFIG_KEY(MoreGames);
    VELTO_CONFIG_KEY(MoreGames_iOS);
    VELTO_CONFIG_KEY(PrivacyPolicy);
    VELTO_CONFIG_KEY(PrivacyPolicy_iOS);

    // Ad mediation order.
    VELTO_CONFIG_KEY(AdsMediationOrder);

    // Network switches.
    VELTO_CONFIG_KEY(IsAdmobAdsOn);
    VELTO_CONFIG_KEY(IsFacebookAdsOn);
    VELTO_CONFIG_KEY(IsUnityAdsOn);
    VELTO_CONFIG_KEY(IsAppLovinAdsOn);

    // AdMob ad-type switches.
    VELTO_CONFIG_KEY(IsAdmobAppOpenAdOn);
    VELTO_CONFIG_KEY(IsAdmobBannerAdOn);
    VELTO_CONFIG_KEY(IsAdmobBannerRectAdOn);
    VELTO_CONFIG_KEY(IsAdmobInterstitialAdOn);
    VELTO_CONFIG_KEY(IsAdmobInterstitialSplashAdOn);
    VELTO_CONFIG_KEY(IsAdmobNativeAdOn);
    VELTO_CONFIG_KEY(IsAdmobRewardedAdOn);
    VELTO_CONFIG_KEY(IsAdmobRewardedInterstitialAdOn);

    // AdMob identifiers, Android.
    VELTO_CONFIG_KEY(AdmobAppId);
    VELTO_CONFIG_KEY(AdmobAppOpenAdId);
    VELTO_CONFIG_KEY(AdmobBannerAdId);
    VELTO_CONFIG_KEY(AdmobInterstitialAdId);
    VELTO_CONFIG_KEY(AdmobInterstitialSplashAdId);
    VELTO_CONFIG_KEY(AdmobRewardedAdId);
    VELTO_CONFIG_KEY(AdmobNativeAdId);
    // AdMob identifiers, iOS.
    VELTO_CONFIG_KEY(AdmobAppId_iOS);
    VELTO_CONFIG_KEY(AdmobAppOpenAdId_iOS);
    VELTO_CONFIG_KEY(AdmobBannerAdId_iOS);
    VELTO_CONFIG_KEY(AdmobInterstitialAdId_iOS);
    VELTO_CONFIG_KEY(AdmobInterstitialSplashAdId_iOS);
    VELTO_CONFIG_KEY(AdmobRewardedAdId_iOS);
    VELTO_CONFIG_KEY(AdmobNativeAdId_iOS);

    // Facebook identifiers.
    VELTO_CONFIG_KEY(FBAppId);
    VELTO_CONFIG_KEY(FBBannerAdId);
    VELTO_CONFIG_KEY(FBInterstitialAdId);
    VELTO_CONFIG_KEY(FBRewardedAdId);

    // AppLovin identifiers.
    VELTO_CONFIG_KEY(AppLovinAppId);
    VELTO_CONFIG_KEY(AppLovinBannerAdId);
    VELTO_CONFIG_KEY(AppLovinInterstitialAdId);
    VELTO_CONFIG_KEY(AppLovinInterstitialSplashAdId);
    VELTO_CONFIG_KEY(AppLovinRewardedAdId);

    // Unity network identifiers, Android.
    VELTO_CONFIG_KEY(UnityAppId);
    VELTO_CONFIG_KEY(UnityBannerAdPlacement);
    VELTO_CONFIG_KEY(UnityInterstitialAdPlacement);
    VELTO_CONFIG_KEY(UnityRewardedAdPlacement);
    // Unity network identifiers, iOS.
    VELTO_CONFIG_KEY(UnityAppId_iOS);
    VELTO_CONFIG_KEY(UnityBannerAdPlacement_iOS);
    VELTO_CONFIG_KEY(UnityInterstitialAdPlacement_iOS);
    VELTO_CONFIG_KEY(UnityRewardedAdPlacement_iOS);
};

#undef VELTO_CONFIG_KEY

}  // namespace VeltoScripts
