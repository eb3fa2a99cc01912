/*
 * Makes the product settings loadable as an asset and supplies a built-in set of them. During
 * static initialisation one initialiser registers the field tables that tie data names to members,
 * and the next hands AdResources a builder for default settings under the resource's name. At run
 * time Current() asks AdResources for that resource, and ProductInfo reads single strings out of
 * the result. The two initialisers run in the order written here, but the language does not fix
 * their order against those of other source files.
 */
#include "ads/core/ProductSettings.h"

#include <memory>

#include "ads/core/AdResources.h"
#include "engine/core/Engine.h"
#include "engine/data/Register.h"

std::shared_ptr<ProductSettings> ProductSettings::Current() {
    // Records are also built while types register, before any engine runs.
    if (!engine::Engine::HasCurrent()) return nullptr;
    // Asked for by name on each call, with no copy kept here. The defaults below are added under
    // the same ResourceName, so the two must stay equal.
    return VeltoAdScripts::AdResources::Load<ProductSettings>(ResourceName);
}

namespace {
// The nested records first, so that the asset's fields find them registered.
const bool registered = [] {
    // Each string is the field's name in the data and each pointer the member it fills. Word order
    // matters: this record has RectBannerAdId, while the sample record below has
    // TestBannerRectAdId.
    engine::RegisterRecord<ProductSettings::AdmobAccountIds>("ProductSettings.AdmobAccountIds")
        .Field("AppId", &ProductSettings::AdmobAccountIds::AppId)
        .Field("AppOpenAdId", &ProductSettings::AdmobAccountIds::AppOpenAdId)
        .Field("BannerAdId", &ProductSettings::AdmobAccountIds::BannerAdId)
        .Field("RectBannerAdId", &ProductSettings::AdmobAccountIds::RectBannerAdId)
        .Field("InterstitialAdId", &ProductSettings::AdmobAccountIds::InterstitialAdId)
        .Field("InterstitialSplashAdId", &ProductSettings::AdmobAccountIds::InterstitialSplashAdId)
        .Field("RewardedAdId", &ProductSettings::AdmobAccountIds::RewardedAdId);
    engine::RegisterRecord<ProductSettings::AdmobSampleIds>("ProductSettings.AdmobSampleIds")
        .Field("TestAppId", &ProductSettings::AdmobSampleIds::TestAppId)
        .Field("TestAppOpenAdId", &ProductSettings::AdmobSampleIds::TestAppOpenAdId)
        .Field("TestBannerAdId", &ProductSettings::AdmobSampleIds::TestBannerAdId)
        .Field("TestBannerRectAdId", &ProductSettings::AdmobSampleIds::TestBannerRectAdId)
        .Field("TestInterstitialAdId", &ProductSettings::AdmobSampleIds::TestInterstitialAdId)
        .Field("TestInterstitialVideoAdId",
               &ProductSettings::AdmobSampleIds::TestInterstitialVideoAdId)
        .Field("TestNativeAdvancedAdId", &ProductSettings::AdmobSampleIds::TestNativeAdvancedAdId)
        .Field("TestNativeAdvancedVideoAdId",
               &ProductSettings::AdmobSampleIds::TestNativeAdvancedVideoAdId)
        .Field("TestRewardedAdId", &ProductSettings::AdmobSampleIds::TestRewardedAdId)
        .Field("TestRewardedInterstitialAdId",
               &ProductSettings::AdmobSampleIds::TestRewardedInterstitialAdId);
    // Both sample fields share the one record type registered above. A new member of
    // ProductSettings needs a line here too, or it is not part of the registered data.
    engine::RegisterAsset<ProductSettings>("ProductSettings")
        .Field("CompanyName", &ProductSettings::CompanyName)
        .Field("ProductName", &ProductSettings::ProductName)
        .Field("PackageName", &ProductSettings::PackageName)
        .Field("RateUsLink", &ProductSettings::RateUsLink)
        .Field("RateUsLinkIos", &ProductSettings::RateUsLinkIos)
        .Field("MoreGamesLink", &ProductSettings::MoreGamesLink)
        .Field("PrivacyPolicyLink", &ProductSettings::PrivacyPolicyLink)
        .Field("UnityGameId", &ProductSettings::UnityGameId)
        .Field("UnityTestGameId", &ProductSettings::UnityTestGameId)
        .Field("AdmobAccount", &ProductSettings::AdmobAccount)
        .Field("AdmobSampleAndroid", &ProductSettings::AdmobSampleAndroid)
        .Field("AdmobSampleIos", &ProductSettings::AdmobSampleIos);
    // A value is returned only so that the lambda can initialise a constant, which is what makes
    // it run.
    return true;
}();

// Until the product supplies its settings: no identity, links or account ids, and the AdMob
// network's published sample ids, which are the same for every product.
ProductSettings::AdmobSampleIds AdmobSamples(const char* appId, const char* appOpen, const char* banner,
                                             const char* interstitial, const char* interstitialVideo,
                                             const char* native, const char* nativeVideo, const char* rewarded,
                                             const char* rewardedInterstitial) {
    // A std::string, so that + joins it to the const char* arguments. Each argument brings its own
    // separator, "~" for the app id and "/" for an ad id: "/6300978111" gives
    // "ca-app-pub-3940256099942544/6300978111".
    const std::string prefix = "ca-app-pub-3940256099942544";
    ProductSettings::AdmobSampleIds ids;
    ids.TestAppId = prefix + appId;
    ids.TestAppOpenAdId = prefix + appOpen;
    ids.TestBannerAdId = prefix + banner;
    // The rectangle banner takes the plain banner's id, which is how nine arguments fill ten
    // fields.
    ids.TestBannerRectAdId = prefix + banner;
    ids.TestInterstitialAdId = prefix + interstitial;
    ids.TestInterstitialVideoAdId = prefix + interstitialVideo;
    ids.TestNativeAdvancedAdId = prefix + native;
    ids.TestNativeAdvancedVideoAdId = prefix + nativeVideo;
    ids.TestRewardedAdId = prefix + rewarded;
    ids.TestRewardedInterstitialAdId = prefix + rewardedInterstitial;
    return ids;
}

const bool defaults = VeltoAdScripts::AdResources::AddDefault(ProductSettings::ResourceName, [] {
    auto settings = std::make_shared<ProductSettings>();
    settings->SetName(ProductSettings::ResourceName);
    // The arguments are all const char* and matched by position, so two swapped ones still
    // compile. The eighth is rewarded, so TestRewardedAdId ends in "/5224354917".
    settings->AdmobSampleAndroid = AdmobSamples("~3347511713", "/9257395921", "/6300978111", "/1033173712",
                                                "/8691691433", "/2247696110", "/1044960115", "/5224354917",
                                                "/5354046379");
    settings->AdmobSampleIos = AdmobSamples("~1458002511", "/5662855259", "/2934735716", "/4411468910",
                                            "/5135589807", "/3986624511", "/2521693316", "/1712485313",
                                            "/6978759866");
    return settings;
});
}  // namespace
