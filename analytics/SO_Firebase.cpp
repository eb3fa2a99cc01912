/*
 * Loads, saves and resets one configuration record held by an asset, and lays its pacing numbers
 * over those of the ad framework. The registrar at the end runs during static initialisation,
 * describing the record types field by field under string names and installing OverridePacing.
 * When that function is called it goes through Instance(), which loads the asset on first use, and
 * copies the values that are set. Loading with nothing stored ends in a reset, which itself saves,
 * so the load path can also write.
 */
#include "analytics/SO_Firebase.h"

#include "ads/core/FullscreenPacing.h"
#include "ads/core/RecordJson.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/data/Resources.h"
#include "engine/storage/SaveFile.h"

namespace VeltoScripts {

SO_Firebase::SO_Firebase() {
    // The name doubles as the save key: FncSaveData and FncLoadData both pass Name(), so renaming
    // the asset points them at another stored record.
    SetName("SO_Firebase");
}

SO_Firebase* SO_Firebase::Instance() {
    // A load that yields nothing leaves the cached reference empty, so the next call tries the
    // resource again.
    if (!instance->Get()) instance = engine::Resources::Load<SO_Firebase>(ResourceName);
    return instance->Get();
}

void SO_Firebase::FncSaveData() {
    engine::SaveFile::Save(Name(), DB);
}

void SO_Firebase::FncLoadData() {
    if (engine::SaveFile::Exists(Name())) {
        DB = engine::SaveFile::Load(Name(), ClsDB());
        if (engine::Application::IsDebugBuild()) engine::Log::Info("DB found");
    } else {
        FncResetData();
        if (engine::Application::IsDebugBuild()) engine::Log::Info("DB missing");
    }
}

void SO_Firebase::FncResetData() {
    // This goes back to the member initialisers, not to the asset's authored data: switches true,
    // Version 0, and pacing at -1, which leaves the ads settings in charge.
    DB = ClsDB();
    FncSaveData();
}

// nlohmann::json finds this pair by argument-dependent lookup, so both must stay in the namespace
// that encloses SO_Firebase.
void to_json(nlohmann::json& j, const SO_Firebase::ClsDB& record) {
    j = VeltoAdScripts::RecordToJson(record);
}
void from_json(const nlohmann::json& j, SO_Firebase::ClsDB& record) {
    VeltoAdScripts::RecordFromJson(j, record);
}

namespace {

// The record's pacing over the ads settings asset's, field by field where set (not negative);
// read from the run's SO_Firebase each time the framework asks.
void OverridePacing(VeltoAdScripts::ClsFullscreenPacing& pacing) {
    const SO_Firebase* remote = SO_Firebase::Instance();
    // Without the asset the caller's pacing stays as it came in.
    if (!remote) return;
    const SO_Firebase::ClsPacing& r = remote->DB.Pacing;
    const auto apply = [](VeltoAdScripts::ClsPacing& to, float seconds, int32_t cap) {
        // Seconds and cap are judged separately, and 0 counts as set. With 60 s and 5 shows in the
        // settings, a record of 30 and -1 gives 30 s and 5 shows.
        if (seconds >= 0) to.MinSecondsBetweenShows = seconds;
        if (cap >= 0) to.MaxShowsPerSession = cap;
    };
    apply(pacing.Interstitial, r.InterstitialMinSecondsBetweenShows, r.InterstitialMaxShowsPerSession);
    apply(pacing.InterstitialSplash, r.InterstitialSplashMinSecondsBetweenShows, r.InterstitialSplashMaxShowsPerSession);
    apply(pacing.Rewarded, r.RewardedMinSecondsBetweenShows, r.RewardedMaxShowsPerSession);
}

// The switches first, so that ClsDB's field finds them registered.
const bool registered = [] {
    using F = SO_Firebase;
    using Bools = F::ClsAdSdkBools;
    using Pacing = F::ClsPacing;
    engine::RegisterRecord<Pacing>("VeltoScripts.SO_Firebase.ClsPacing")
        .Field("InterstitialMinSecondsBetweenShows", &Pacing::InterstitialMinSecondsBetweenShows)
        .Field("InterstitialMaxShowsPerSession", &Pacing::InterstitialMaxShowsPerSession)
        .Field("InterstitialSplashMinSecondsBetweenShows", &Pacing::InterstitialSplashMinSecondsBetweenShows)
        .Field("InterstitialSplashMaxShowsPerSession", &Pacing::InterstitialSplashMaxShowsPerSession)
        .Field("RewardedMinSecondsBetweenShows", &Pacing::RewardedMinSecondsBetweenShows)
        .Field("RewardedMaxShowsPerSession", &Pacing::RewardedMaxShowsPerSession);
    // The function is handed over, not its values, so a DB changed later, by FncLoadData for
    // example, shows in the next call.
    VeltoAdScripts::RemotePacing::SetOverride(OverridePacing);
    engine::RegisterRecord<Bools>("VeltoScripts.SO_Firebase.ClsAdSdkBools")
        .Field("IsAdmobAdsOn", &Bools::IsAdmobAdsOn)
        .Field("IsAdmobAppOpenAdOn", &Bools::IsAdmobAppOpenAdOn)
        .Field("IsAdmobBannerAdOn", &Bools::IsAdmobBannerAdOn)
        .Field("IsAdmobBannerRectAdOn", &Bools::IsAdmobBannerRectAdOn)
        .Field("IsAdmobInterstitialAdOn", &Bools::IsAdmobInterstitialAdOn)
        .Field("IsAdmobInterstitialSplashAdOn", &Bools::IsAdmobInterstitialSplashAdOn)
        .Field("IsAdmobRewardedAdOn", &Bools::IsAdmobRewardedAdOn)
        .Field("IsAdmobRewardedInterstitialAdOn", &Bools::IsAdmobRewardedInterstitialAdOn)
        .Field("IsAdmobNativeAdOn", &Bools::IsAdmobNativeAdOn)
        .Field("IsAppLovinAdsOn", &Bools::IsAppLovinAdsOn)
        .Field("IsFacebookAdsOn", &Bools::IsFacebookAdsOn)
        .Field("IsUnityAdsOn", &Bools::IsUnityAdsOn);
    // Each string names the field and the pointer beside it picks the member, so a member added to
    // ClsDB needs its own entry here to be registered.
    engine::RegisterRecord<F::ClsDB>("VeltoScripts.SO_Firebase.ClsDB")
        .Field("Version", &F::ClsDB::Version)
        .Field("IsAdsOn", &F::ClsDB::IsAdsOn)
        .Field("AdSdkBools", &F::ClsDB::AdSdkBools)
        .Field("InGameMsg", &F::ClsDB::InGameMsg)
        .Field("Reward", &F::ClsDB::Reward)
        .Field("RateUs", &F::ClsDB::RateUs)
        .Field("MoreGames", &F::ClsDB::MoreGames)
        .Field("PrivacyPolicy", &F::ClsDB::PrivacyPolicy)
        .Field("Pacing", &F::ClsDB::Pacing);
    engine::RegisterAsset<F>("VeltoScripts.SO_Firebase")
        .Field("DB", &F::DB)
        .Operation("FncSaveData", &F::FncSaveData)
        .Operation("FncLoadData", &F::FncLoadData)
        .Operation("FncResetData", &F::FncResetData);
    // The constant exists so that its initialiser runs the registrations.
    return true;
}();
}  // namespace

}  // namespace VeltoScripts
