/*
 * Finds which kind an ad type asset stands for by comparing its address with the fields of the
 * set, and registers those fields by name.
 */
#include "ads/core/ClsSoAdTypes.h"

#include <utility>

#include "engine/data/Register.h"

namespace VeltoAdScripts {

ClsSoAdTypes::Kind ClsSoAdTypes::KindOf(const SO_AdType* adType) const {
    // Without this exit a null request would equal the null pointer of an unset field and take
    // that field's kind.
    if (!adType) return Kind::Other;
    // The order of the rows settles ties: an asset held by both BannerAd and BannerRectAd is
    // reported as BannerAd.
    const std::pair<const engine::Ref<SO_AdType>*, Kind> fields[] = {
        {&AppOpenAd, Kind::AppOpenAd},
        {&BannerAd, Kind::BannerAd},
        {&BannerRectAd, Kind::BannerRectAd},
        {&InterstitialAd, Kind::InterstitialAd},
        {&InterstitialSplashAd, Kind::InterstitialSplashAd},
        {&NativeAd, Kind::NativeAd},
        {&RewardedAd, Kind::RewardedAd},
        {&RewardedInterstitialAd, Kind::RewardedInterstitialAd},
    };
    for (const auto& [field, kind] : fields) {
        if (field->Get() == adType) return kind;
    }
    return Kind::Other;
}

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
