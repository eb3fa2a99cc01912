#pragma once

#include "ads/core/SO_AdType.h"
#include "engine/core/Ref.h"

namespace VeltoAdScripts {

// One set of ad types, one asset per kind. The ads manager recognises the type of a request by
// comparing the asset it carries with these, by identity.
class ClsSoAdTypes {
public:
    using IsDesignerRecord = void;

    engine::Ref<SO_AdType> AppOpenAd;
    engine::Ref<SO_AdType> BannerAd;
    engine::Ref<SO_AdType> BannerRectAd;
    engine::Ref<SO_AdType> InterstitialAd;
    engine::Ref<SO_AdType> InterstitialSplashAd;
    engine::Ref<SO_AdType> NativeAd;
    engine::Ref<SO_AdType> RewardedAd;
    engine::Ref<SO_AdType> RewardedInterstitialAd;

    // The product's eight ad type assets, one resource each ("AppOpenAd", "BannerAd", ...); none
    // for a kind whose resource is missing. Main thread only.
    static ClsSoAdTypes FromResources();
};

}  // namespace VeltoAdScripts
