#include "ads/core/ClsSoAdTypes.h"

#include <iterator>
#include <memory>

#include "ads/core/AdResources.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

namespace {
constexpr const char* kAdTypeNames[] = {"AppOpenAd",  "BannerAd",   "BannerRectAd",
                                        "InterstitialAd", "InterstitialSplashAd", "NativeAd",
                                        "RewardedAd", "RewardedInterstitialAd"};
}  // namespace

ClsSoAdTypes ClsSoAdTypes::FromResources() {
    ClsSoAdTypes set;
    engine::Ref<SO_AdType>* slots[] = {&set.AppOpenAd,  &set.BannerAd,   &set.BannerRectAd,
                                       &set.InterstitialAd, &set.InterstitialSplashAd, &set.NativeAd,
                                       &set.RewardedAd, &set.RewardedInterstitialAd};
    for (size_t i = 0; i < std::size(kAdTypeNames); i++) *slots[i] = AdResources::Load<SO_AdType>(kAdTypeNames[i]);
    return set;
}

namespace {
// Each kind defaults to a full-page ad type of its own, named after the kind.
const bool defaults = [] {
    for (const char* name : kAdTypeNames) {
        AdResources::AddDefault(name, [name] {
            auto adType = std::make_shared<SO_AdType>();
            adType->SetName(name);
            return adType;
        });
    }
    return true;
}();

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
