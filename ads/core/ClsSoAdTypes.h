#pragma once

#include "ads/core/SO_AdType.h"
#include "engine/core/Ref.h"

namespace VeltoAdScripts {

// One set of ad types, one asset per kind. The ads manager recognises the type of a request by
// comparing the asset it carries with these, by identity.
class ClsSoAdTypes {
public:
    using IsDesignerRecord = void;

    // The kinds of the set, one per field and in field order; Other for an asset that is none of
    // them.
    enum class Kind { AppOpenAd, BannerAd, BannerRectAd, InterstitialAd, InterstitialSplashAd, NativeAd, RewardedAd,
                      RewardedInterstitialAd, Other };

    engine::Ref<SO_AdType> AppOpenAd;
    engine::Ref<SO_AdType> BannerAd;
    engine::Ref<SO_AdType> BannerRectAd;
    engine::Ref<SO_AdType> InterstitialAd;
    engine::Ref<SO_AdType> InterstitialSplashAd;
    engine::Ref<SO_AdType> NativeAd;
    engine::Ref<SO_AdType> RewardedAd;
    engine::Ref<SO_AdType> RewardedInterstitialAd;

    // The field that holds this very asset, the first one in field order when several do. By
    // identity only: an asset with the same contents as one of the set is Other, and so is none
    // (an unset field never matches).
    Kind KindOf(const SO_AdType* adType) const;
};

}  // namespace VeltoAdScripts
