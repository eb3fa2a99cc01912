/*
 * Declares a plain record of public fields with in-class defaults, mostly grouped by ad format as
 * a switch, an id, a delay and an attempt count. A default-constructed record has all its switches
 * on, delays of 5 seconds and 3 attempts. The two free functions at the end let nlohmann::json
 * convert it both ways.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// Settings of the AdMob network that the ads manager carries and saves under "ClsAdmob". Only
// saved and loaded: no ad is requested from AdMob.
class ClassAdmob {
public:
    using IsDesignerRecord = void;

    std::string AppId;
    // Stands beside the per-format switches; nothing in the record combines them, so turning this
    // one off leaves the others true.
    bool IsAdsOn = true;
    bool IsAppOpenAdOn = true;
    std::string AppOpenAdId;
    float AdmobAppOpenAdRequestRecallDelay = 5.0f;  // seconds
    // The record checks no range, and the type admits zero and negative counts.
    int32_t AdmobAppOpenAdRequestAttemts = 3;
    bool IsBannerAdOn = true;
    std::string BannerAdId;
    float AdmobBannerRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobBannerRequestAttemts = 3;
    bool IsBannerRectAdOn = true;
    std::string BannerRectAdId;
    float AdmobBannerRectRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobBannerRectRequestAttemts = 3;
    bool IsInterstitialAdOn = true;
    std::string InterstitialAdId;
    float AdmobInterstitialRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobInterstitialRequestAttemts = 3;
    bool IsInterstitialSplashAdOn = true;
    std::string InterstitialSplashAdId;
    float AdmobInterstitialSplashRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobInterstitialSplashRequestAttemts = 3;
    bool IsNativeAdOn = true;
    std::string NativeAdId;
    float AdmobNativeRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobNativeRequestAttemts = 3;
    bool IsRewardedAdOn = true;
    std::string RewardedAdId;
    float AdmobRewardRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobRewardRequestAttemts = 3;
    bool IsRewardedInterstitialAdOn = true;
    std::string RewardedInterstitialAdId;
    float AdmobRewardInterstitialRequestRecallDelay = 5.0f;  // seconds
    int32_t AdmobRewardInterstitialRequestAttemts = 3;
};

void to_json(nlohmann::json& j, const ClassAdmob& record);
void from_json(const nlohmann::json& j, ClassAdmob& record);
