/*
 * Connects the AdMob settings record to JSON and to the engine's record registry. The two
 * conversion functions hand the whole record to the shared RecordJson helpers and name no field
 * themselves. The fields are spelt out once, in the chain that pairs each name with a member
 * pointer. That chain runs while the namespace constant is initialised, so nothing has to call it.
 */
#include "ads/core/ClassAdmob.h"

#include "ads/core/RecordJson.h"
#include "engine/data/Register.h"

// Found by nlohmann::json through argument-dependent lookup, which is why it stands in the
// record's own, global namespace and not in VeltoAdScripts.
void to_json(nlohmann::json& j, const ClassAdmob& record) {
    j = VeltoAdScripts::RecordToJson(record);
}
// Fills a record the caller already owns; how a missing or mistyped key is treated is decided in
// RecordFromJson.
void from_json(const nlohmann::json& j, ClassAdmob& record) {
    VeltoAdScripts::RecordFromJson(j, record);
}

namespace {
const bool registered = [] {
    // Each name is paired with its member by hand, and the compiler does not check that they
    // agree: two bool members could be swapped and it would still build. A member added to the
    // class needs its own line here to be registered.
    engine::RegisterRecord<ClassAdmob>("ClassAdmob")
        .Field("AppId", &ClassAdmob::AppId)
        .Field("IsAdsOn", &ClassAdmob::IsAdsOn)
        .Field("IsAppOpenAdOn", &ClassAdmob::IsAppOpenAdOn)
        .Field("AppOpenAdId", &ClassAdmob::AppOpenAdId)
        .Field("AdmobAppOpenAdRequestRecallDelay", &ClassAdmob::AdmobAppOpenAdRequestRecallDelay)
        .Field("AdmobAppOpenAdRequestAttemts", &ClassAdmob::AdmobAppOpenAdRequestAttemts)
        .Field("IsBannerAdOn", &ClassAdmob::IsBannerAdOn)
        .Field("BannerAdId", &ClassAdmob::BannerAdId)
        .Field("AdmobBannerRequestRecallDelay", &ClassAdmob::AdmobBannerRequestRecallDelay)
        .Field("AdmobBannerRequestAttemts", &ClassAdmob::AdmobBannerRequestAttemts)
        .Field("IsBannerRectAdOn", &ClassAdmob::IsBannerRectAdOn)
        .Field("BannerRectAdId", &ClassAdmob::BannerRectAdId)
        .Field("AdmobBannerRectRequestRecallDelay", &ClassAdmob::AdmobBannerRectRequestRecallDelay)
        .Field("AdmobBannerRectRequestAttemts", &ClassAdmob::AdmobBannerRectRequestAttemts)
        .Field("IsInterstitialAdOn", &ClassAdmob::IsInterstitialAdOn)
        .Field("InterstitialAdId", &ClassAdmob::InterstitialAdId)
        .Field("AdmobInterstitialRequestRecallDelay",
               &ClassAdmob::AdmobInterstitialRequestRecallDelay)
        .Field("AdmobInterstitialRequestAttemts", &ClassAdmob::AdmobInterstitialRequestAttemts)
        .Field("IsInterstitialSplashAdOn", &ClassAdmob::IsInterstitialSplashAdOn)
        .Field("InterstitialSplashAdId", &ClassAdmob::InterstitialSplashAdId)
        .Field("AdmobInterstitialSplashRequestRecallDelay",
               &ClassAdmob::AdmobInterstitialSplashRequestRecallDelay)
        .Field("AdmobInterstitialSplashRequestAttemts",
               &ClassAdmob::AdmobInterstitialSplashRequestAttemts)
        .Field("IsNativeAdOn", &ClassAdmob::IsNativeAdOn)
        .Field("NativeAdId", &ClassAdmob::NativeAdId)
        .Field("AdmobNativeRequestRecallDelay", &ClassAdmob::AdmobNativeRequestRecallDelay)
        .Field("AdmobNativeRequestAttemts", &ClassAdmob::AdmobNativeRequestAttemts)
        .Field("IsRewardedAdOn", &ClassAdmob::IsRewardedAdOn)
        .Field("RewardedAdId", &ClassAdmob::RewardedAdId)
        .Field("AdmobRewardRequestRecallDelay", &ClassAdmob::AdmobRewardRequestRecallDelay)
        .Field("AdmobRewardRequestAttemts", &ClassAdmob::AdmobRewardRequestAttemts)
        .Field("IsRewardedInterstitialAdOn", &ClassAdmob::IsRewardedInterstitialAdOn)
        .Field("RewardedInterstitialAdId", &ClassAdmob::RewardedInterstitialAdId)
        .Field("AdmobRewardInterstitialRequestRecallDelay",
               &ClassAdmob::AdmobRewardInterstitialRequestRecallDelay)
        .Field("AdmobRewardInterstitialRequestAttemts",
               &ClassAdmob::AdmobRewardInterstitialRequestAttemts);
    // The returned value only gives the constant something to hold; the work is the call above.
    return true;
}();
}  // namespace
