/*
 * Makes the ClassAdmob settings record known to the engine's register and convertible to and from
 * JSON. The registration runs once, while the program's static objects are being initialised, and
 * pairs field names with member pointers. The two JSON functions name no field themselves: they
 * hand the whole record to the shared record helpers. Nothing here keeps state beyond a flag that
 * exists to trigger the registration.
 */
#include "ads/core/ClassAdmob.h"

#include "ads/core/AdFieldRanges.h"
#include "ads/core/RecordJson.h"
#include "engine/data/Register.h"

// The JSON library finds this overload by argument-dependent lookup, so it has to stay in the
// global namespace beside ClassAdmob. The assignment replaces whatever j held before.
void to_json(nlohmann::json& j, const ClassAdmob& record) {
    j = VeltoAdScripts::RecordToJson(record);
}
// Fills a record that already exists. With the library's get<ClassAdmob>() that is a freshly
// default-constructed one.
void from_json(const nlohmann::json& j, ClassAdmob& record) {
    VeltoAdScripts::RecordFromJson(j, record);
}

namespace {
using VeltoAdScripts::kAttemptsRange;
using VeltoAdScripts::kSecondsRange;

// The lambda is called on the spot to initialise this constant, so no explicit call is needed.
// Initialisation order between source files is not fixed, so another file's static initialiser
// must not count on this record being registered already.
const bool registered = [] {
    // Range names no field, so its place in the chain matters: each one directly follows the Field
    // it belongs to. Recall delays take kSecondsRange and attempt counts kAttemptsRange, while
    // switches and ids have none. A Field inserted between such a pair would separate the limit
    // from its number.
    engine::RegisterRecord<ClassAdmob>("ClassAdmob")
        .Field("AppId", &ClassAdmob::AppId)
        .Field("IsAdsOn", &ClassAdmob::IsAdsOn)
        .Field("IsAppOpenAdOn", &ClassAdmob::IsAppOpenAdOn)
        .Field("AppOpenAdId", &ClassAdmob::AppOpenAdId)
        .Field("AdmobAppOpenAdRequestRecallDelay", &ClassAdmob::AdmobAppOpenAdRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobAppOpenAdRequestAttemts", &ClassAdmob::AdmobAppOpenAdRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsBannerAdOn", &ClassAdmob::IsBannerAdOn)
        .Field("BannerAdId", &ClassAdmob::BannerAdId)
        .Field("AdmobBannerRequestRecallDelay", &ClassAdmob::AdmobBannerRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobBannerRequestAttemts", &ClassAdmob::AdmobBannerRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsBannerRectAdOn", &ClassAdmob::IsBannerRectAdOn)
        .Field("BannerRectAdId", &ClassAdmob::BannerRectAdId)
        .Field("AdmobBannerRectRequestRecallDelay", &ClassAdmob::AdmobBannerRectRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobBannerRectRequestAttemts", &ClassAdmob::AdmobBannerRectRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsInterstitialAdOn", &ClassAdmob::IsInterstitialAdOn)
        .Field("InterstitialAdId", &ClassAdmob::InterstitialAdId)
        .Field("AdmobInterstitialRequestRecallDelay",
               &ClassAdmob::AdmobInterstitialRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobInterstitialRequestAttemts", &ClassAdmob::AdmobInterstitialRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsInterstitialSplashAdOn", &ClassAdmob::IsInterstitialSplashAdOn)
        .Field("InterstitialSplashAdId", &ClassAdmob::InterstitialSplashAdId)
        .Field("AdmobInterstitialSplashRequestRecallDelay",
               &ClassAdmob::AdmobInterstitialSplashRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobInterstitialSplashRequestAttemts",
               &ClassAdmob::AdmobInterstitialSplashRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsNativeAdOn", &ClassAdmob::IsNativeAdOn)
        .Field("NativeAdId", &ClassAdmob::NativeAdId)
        .Field("AdmobNativeRequestRecallDelay", &ClassAdmob::AdmobNativeRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobNativeRequestAttemts", &ClassAdmob::AdmobNativeRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsRewardedAdOn", &ClassAdmob::IsRewardedAdOn)
        .Field("RewardedAdId", &ClassAdmob::RewardedAdId)
        .Field("AdmobRewardRequestRecallDelay", &ClassAdmob::AdmobRewardRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobRewardRequestAttemts", &ClassAdmob::AdmobRewardRequestAttemts)
        .Range(kAttemptsRange)
        .Field("IsRewardedInterstitialAdOn", &ClassAdmob::IsRewardedInterstitialAdOn)
        .Field("RewardedInterstitialAdId", &ClassAdmob::RewardedInterstitialAdId)
        .Field("AdmobRewardInterstitialRequestRecallDelay",
               &ClassAdmob::AdmobRewardInterstitialRequestRecallDelay)
        .Range(kSecondsRange)
        .Field("AdmobRewardInterstitialRequestAttemts",
               &ClassAdmob::AdmobRewardInterstitialRequestAttemts)
        .Range(kAttemptsRange);
    // The value carries no result; it only gives the constant something to be initialised with.
    return true;
}();
}  // namespace
