/*
 * Registers the ad network asset and its nested id record during static initialisation, so that
 * their fields are known by name, and gives each newly built asset object a default name.
 */
#include "ads/core/SO_AdNetwork.h"

#include "engine/data/Register.h"

namespace VeltoAdScripts {

SO_AdNetwork::SO_AdNetwork() { SetName("SO_AdNetwork"); }

namespace {
const bool registered = [] {
    using Ids = SO_AdNetwork::ClsAdIds;
    // The nested record comes first, so that it is already registered when the asset's AdIds field
    // is added.
    engine::RegisterRecord<Ids>("VeltoAdScripts.SO_AdNetwork.ClsAdIds")
        .Field("AppOpenAdId", &Ids::AppOpenAdId)
        .Field("BannerAdId", &Ids::BannerAdId)
        .Field("BannerRectAdId", &Ids::BannerRectAdId)
        .Field("InterstitialAdId", &Ids::InterstitialAdId)
        .Field("InterstitialSplashAdId", &Ids::InterstitialSplashAdId)
        .Field("NativeAdId", &Ids::NativeAdId)
        .Field("RewardedAdId", &Ids::RewardedAdId)
        .Field("RewardedIntesrtitialAdId", &Ids::RewardedIntesrtitialAdId);
    engine::RegisterAsset<SO_AdNetwork>("VeltoAdScripts.SO_AdNetwork")
        .Field("IsInitialized", &SO_AdNetwork::IsInitialized)
        .Field("AppId", &SO_AdNetwork::AppId)
        .Field("AdIds", &SO_AdNetwork::AdIds);
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
