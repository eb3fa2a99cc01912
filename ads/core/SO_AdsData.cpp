/*
 * Keeps the ad switches and ids of several networks in one record, DB, and moves that record to
 * and from a save file named after the asset. New AdMob and Unity sub-records start from
 * ProductSettings; the others start from their member initialisers. Loading fills a separate
 * record and replaces DB only after the whole read has succeeded, so a failed read leaves DB as it
 * was. Load before the first save: a save writes the current DB under the same name, over what was
 * stored.
 */
#include "ads/core/SO_AdsData.h"

#include "ads/core/ProductSettings.h"
#include "ads/core/RecordJson.h"
#include "ads/core/SO_MainManager.h"
#include "engine/core/Log.h"
#include "engine/data/OptionalCodec.h"
#include "engine/data/Register.h"
#include "engine/storage/SaveFile.h"

namespace VeltoAdScripts {

SO_AdsData::ClsAdmob::ClsAdmob() {
    // Without current settings the ids stay empty while the switches keep their initial true.
    if (auto settings = ProductSettings::Current()) {
        const ProductSettings::AdmobAccountIds& ids = settings->AdmobAccount;
        AppId = ids.AppId;
        AppOpenAdId = ids.AppOpenAdId;
        BannerAdId = ids.BannerAdId;
        RectBannerAdId = ids.RectBannerAdId;
        InterstitialAdId = ids.InterstitialAdId;
        InterstitialSplashAdId = ids.InterstitialSplashAdId;
        RewardedAdId = ids.RewardedAdId;
    }
}

// These three take nothing from ProductSettings: ads start switched on and the ids empty.
SO_AdsData::ClsData::ClsData() = default;
SO_AdsData::ClsFacebook::ClsFacebook() = default;
SO_AdsData::ClsAppLovin::ClsAppLovin() = default;

SO_AdsData::ClsUnity::ClsUnity() {
    if (auto settings = ProductSettings::Current()) AppId = settings->UnityGameId;
}

SO_AdsData::SO_AdsData() { SetName("SO_AdsData"); }

SO_AdsData* SO_AdsData::Instance() {
    if (!instance->Get()) {
        if (SO_MainManager* root = SO_MainManager::Instance()) instance = root->SoAdsData;
    }
    return instance->Get();
}

void SO_AdsData::FncSaveData() { engine::SaveFile::Save(Name(), DB); }

void SO_AdsData::FncLoadData() {
    if (IsDataLoaded) return;
    // Set before the attempt, so a missing or unreadable record also counts as tried and later
    // calls return at once.
    IsDataLoaded = true;
    // With no saved record the authored DB stays in use.
    if (!engine::SaveFile::Exists(Name())) return;
    // A null default makes an unreadable record recognisable (the save file has reported it), so
    // that it cannot blank the authored data, which the next save would then write over the
    // stored text.
    const nlohmann::json stored = engine::SaveFile::Load(Name(), nlohmann::json());
    if (stored.is_null()) return;
    // A fresh ClsDB is the default: members the record lacks stay absent.
    ClsDB loaded;
    try {
        // May throw part-way through; only the local record is then half filled, and DB has not
        // been touched.
        RecordFromJson(stored, loaded);
    } catch (const std::exception& e) {
        engine::Log::Error("Saved record '" + Name() + "' cannot be read (" + e.what() + "); the ad data is kept");
        return;
    }
    // The record is replaced as a whole, not merged: if the stored text holds just Admob, then
    // Data, Facebook, Unity and AppLovin are absent afterwards, even where the authored data had
    // them.
    DB = std::move(loaded);
}

// nlohmann::json finds this pair by argument-dependent lookup, so both must stay in the namespace
// that encloses SO_AdsData.
void to_json(nlohmann::json& j, const SO_AdsData::ClsDB& record) { j = RecordToJson(record); }
void from_json(const nlohmann::json& j, SO_AdsData::ClsDB& record) { RecordFromJson(j, record); }

namespace {
// Sub-records first, so that ClsDB's fields find them registered.
const bool registered = [] {
    using D = SO_AdsData;
    engine::RegisterRecord<D::ClsData>("VeltoAdScripts.SO_AdsData.ClsData").Field("IsAdsOn", &D::ClsData::IsAdsOn);
    engine::RegisterRecord<D::ClsAdmob>("VeltoAdScripts.SO_AdsData.ClsAdmob")
        .Field("IsAdsOn", &D::ClsAdmob::IsAdsOn)
        .Field("AppId", &D::ClsAdmob::AppId)
        .Field("IsAppOpenAdOn", &D::ClsAdmob::IsAppOpenAdOn)
        .Field("AppOpenAdId", &D::ClsAdmob::AppOpenAdId)
        .Field("IsBannerAdOn", &D::ClsAdmob::IsBannerAdOn)
        .Field("BannerAdId", &D::ClsAdmob::BannerAdId)
        .Field("IsRectBannerAdOn", &D::ClsAdmob::IsRectBannerAdOn)
        .Field("RectBannerAdId", &D::ClsAdmob::RectBannerAdId)
        .Field("IsInterstitialAdOn", &D::ClsAdmob::IsInterstitialAdOn)
        .Field("InterstitialAdId", &D::ClsAdmob::InterstitialAdId)
        .Field("IsInterstitialSplashAdOn", &D::ClsAdmob::IsInterstitialSplashAdOn)
        .Field("InterstitialSplashAdId", &D::ClsAdmob::InterstitialSplashAdId)
        .Field("IsRewardedAdOn", &D::ClsAdmob::IsRewardedAdOn)
        .Field("RewardedAdId", &D::ClsAdmob::RewardedAdId)
        .Field("IsRewardedInterstitialAdOn", &D::ClsAdmob::IsRewardedInterstitialAdOn)
        .Field("RewardedInterstitialAdId", &D::ClsAdmob::RewardedInterstitialAdId);
    engine::RegisterRecord<D::ClsFacebook>("VeltoAdScripts.SO_AdsData.ClsFacebook")
        .Field("IsAdsOn", &D::ClsFacebook::IsAdsOn)
        .Field("AppId", &D::ClsFacebook::AppId)
        .Field("BannerAdId", &D::ClsFacebook::BannerAdId)
        .Field("InterstitialAdId", &D::ClsFacebook::InterstitialAdId)
        .Field("RewardedAdId", &D::ClsFacebook::RewardedAdId);
    engine::RegisterRecord<D::ClsUnity>("VeltoAdScripts.SO_AdsData.ClsUnity")
        .Field("IsAdsOn", &D::ClsUnity::IsAdsOn)
        .Field("AppId", &D::ClsUnity::AppId);
    engine::RegisterRecord<D::ClsAppLovin>("VeltoAdScripts.SO_AdsData.ClsAppLovin")
        .Field("IsAdsOn", &D::ClsAppLovin::IsAdsOn)
        .Field("AppId", &D::ClsAppLovin::AppId)
        .Field("BannerAdId", &D::ClsAppLovin::BannerAdId)
        .Field("InterstitialAdId", &D::ClsAppLovin::InterstitialAdId)
        .Field("InterstitialSplashAdId", &D::ClsAppLovin::InterstitialSplashAdId)
        .Field("RewardedAdId", &D::ClsAppLovin::RewardedAdId);
    engine::RegisterRecord<D::ClsDB>("VeltoAdScripts.SO_AdsData.ClsDB")
        .Field("Data", &D::ClsDB::Data)
        .Field("Admob", &D::ClsDB::Admob)
        .Field("Facebook", &D::ClsDB::Facebook)
        .Field("Unity", &D::ClsDB::Unity)
        .Field("AppLovin", &D::ClsDB::AppLovin);
    // Comes last because its DB field is of the ClsDB type registered just above.
    engine::RegisterAsset<D>("VeltoAdScripts.SO_AdsData")
        .Field("IsDataLoaded", &D::IsDataLoaded)
        .Field("DB", &D::DB)
        .Operation("FncSaveData", &D::FncSaveData)
        .Operation("FncLoadData", &D::FncLoadData);
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
