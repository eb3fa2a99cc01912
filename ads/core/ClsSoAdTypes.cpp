#include "ads/core/ClsSoAdTypes.h"

#include "engine/data/Register.h"

namespace VeltoAdScripts {

namespace {
const bool registered = [] {
    engine::RegisterRecord<ClsSoAdTypes>("VeltoAdScripts.ClsSoAdTypes")
        .Field("AppOpenAd", &ClsSoAdTypes::AppOpenAd)
        .Field("BannerAd", &ClsSoAdTypes::BannerAd)
        .Field("BannerRectAd", &ClsSoAdTypes::BannerRectAd)
        .Field("InterstitialAd", &ClsSoAdTypes::InterstitialAd)
        .Field("InterstitialSplashAd", &ClsSoAdTypes::InterstitialSplashAd)
        .Field("NativeAd", &ClsSoAdTypes::NativeAd)
        .Field("RewardedAd", &ClsSoAdTypes::RewardedAd)
        .Field("RewardedInterstitialAd", &ClsSoAdTypes::RewardedInterstitialAd);
    return true;
}();
}  // namespace
}  // namespace VeltoAdScripts
