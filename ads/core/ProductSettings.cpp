/*
 * Loads the product's settings asset and registers the types that describe it to the engine's data
 * layer. Registration runs during static initialisation, while Current is called on demand and
 * asks the resource store each time, keeping no copy of its own. Callers must handle a null
 * result, which comes back both without an engine and when the asset cannot be loaded.
 */
#include "ads/core/ProductSettings.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Register.h"
#include "engine/data/Resources.h"

std::shared_ptr<ProductSettings> ProductSettings::Current() {
    // Records are also built while types register, before any engine runs.
    if (!engine::Engine::HasCurrent()) return nullptr;
    std::shared_ptr<ProductSettings> settings = engine::Resources::Load<ProductSettings>(ResourceName);
    // Said once a run. A file that is there but refused has had its own error line.
    static engine::RunStatic<bool> reported{false};
    // The flag is set before the file lookup, so a failed load costs at most one lookup a run,
    // whichever kind of failure it was.
    if (!settings && !*reported) {
        *reported = true;
        // Looks for "ProductSettings.asset.json". Finding it means the load failed for another
        // reason, so the message about a missing asset would mislead and is left out.
        if (engine::Resources::FindFile(std::string(ResourceName) + ".asset.json").empty())
            engine::Log::Error(std::string("ProductSettings: no asset \"") + ResourceName +
                               "\" in the content folders; the product's name, links and ad ids are empty, so"
                               " no ad network starts and ads stay off");
    }
    return settings;
}

namespace {
// The nested records first, so that the asset's fields find them registered.
const bool registered = [] {
    // The quoted names are how the data refers to these fields, so renaming one means changing the
    // asset files with it.
    engine::RegisterRecord<ProductSettings::AdmobAccountIds>("ProductSettings.AdmobAccountIds")
        .Field("AppId", &ProductSettings::AdmobAccountIds::AppId)
        .Field("AppOpenAdId", &ProductSettings::AdmobAccountIds::AppOpenAdId)
        .Field("BannerAdId", &ProductSettings::AdmobAccountIds::BannerAdId)
        .Field("RectBannerAdId", &ProductSettings::AdmobAccountIds::RectBannerAdId)
        .Field("InterstitialAdId", &ProductSettings::AdmobAccountIds::InterstitialAdId)
        .Field("InterstitialSplashAdId", &ProductSettings::AdmobAccountIds::InterstitialSplashAdId)
        .Field("RewardedAdId", &ProductSettings::AdmobAccountIds::RewardedAdId);
    // One registration serves both AdmobSampleAndroid and AdmobSampleIos, which share this type.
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
    // A new member of the class needs a line here as well; without one the registry does not know
    // of it and it keeps its default.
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
    // The value itself is not used; initialising the constant is what runs the registrations.
    // Because it sits beside Current, a program that uses Current links it in too.
    return true;
}();
}  // namespace
