/*
 * Decides by system memory whether an ad type may run on this device, and gives the designer two
 * commands that rewrite the filter table. Both public checks end in AllowsOnDevice, which picks a
 * row by memory, asks the ad types asset what kind the given type is, and reads that kind's flag.
 * One check also refreshes the cache fields and may trace; the quiet one leaves the asset
 * unchanged. Nothing here sorts the table, yet the filter relies on its order, so whoever edits it
 * must keep the rows ascending.
 */
#include "ads/core/SO_AdsManager.h"

#include "ads/core/AdFieldRanges.h"
#include "ads/core/ClsSoAdTypes.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_MainManager.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

void SO_AdsManager::ClsDeviceMemory::AllowAllAds() {
    IsAppOpenAdAllowed = true;
    IsBannerAdAllowed = true;
    IsBannerRectAdAllowed = true;
    IsInterstitialAdAllowed = true;
    IsInterstitialSplashAdAllowed = true;
    IsNativeAdAllowed = true;
    IsRewardedAdAllowed = true;
    IsRewardedInterstitialAdAllowed = true;
}

SO_AdsManager::SO_AdsManager() { SetName("SO_AdsManager"); }

SO_AdsManager* SO_AdsManager::Instance() {
    // If the root asset names no ads manager, an empty reference is stored, so the next call looks
    // again.
    if (!instance->Get()) {
        if (SO_MainManager* root = SO_MainManager::Instance()) instance = root->SoAdsManager;
    }
    return instance->Get();
}

namespace {

bool RowAllows(const SO_AdsManager::ClsDeviceMemory& row, ClsSoAdTypes::Kind kind) {
    using Kind = ClsSoAdTypes::Kind;
    switch (kind) {
        case Kind::AppOpenAd: return row.IsAppOpenAdAllowed;
        case Kind::BannerAd: return row.IsBannerAdAllowed;
        case Kind::BannerRectAd: return row.IsBannerRectAdAllowed;
        case Kind::InterstitialAd: return row.IsInterstitialAdAllowed;
        case Kind::InterstitialSplashAd: return row.IsInterstitialSplashAdAllowed;
        case Kind::NativeAd: return row.IsNativeAdAllowed;
        case Kind::RewardedAd: return row.IsRewardedAdAllowed;
        case Kind::RewardedInterstitialAd: return row.IsRewardedInterstitialAdAllowed;
        // An ad type outside the set is allowed even on a row whose flags are all off. A new Kind
        // without a case of its own would end up here too.
        case Kind::Other: break;
    }
    return true;
}

}  // namespace

bool SO_AdsManager::IsAdAllowedOnCurrentDevice(const engine::Ref<SO_AdType>& _soAdType) {
    // Neither field influences the answer: the filter reads the table and the memory size itself.
    deviceFiltersCount = static_cast<int32_t>(deviceMemoryFilters.size());
    systemMemory = engine::Application::SystemMemorySize();
    return AllowsOnDevice(_soAdType, engine::Application::IsDebugBuild());
}

bool SO_AdsManager::IsAdAllowedOnCurrentDeviceQuietly(const engine::Ref<SO_AdType>& _soAdType) const {
    return AllowsOnDevice(_soAdType, false);
}

bool SO_AdsManager::AllowsOnDevice(const engine::Ref<SO_AdType>& _soAdType, bool trace) const {
    const int32_t memory = engine::Application::SystemMemorySize();
    // Listing goes by SizeInMbs in both modes, so in range mode a device between the last row's
    // SizeInMbs and its MaxSizeInMbs is not listed.
    const bool isListed = !deviceMemoryFilters.empty() && deviceMemoryFilters.back().SizeInMbs >= memory;
    // With a last row of 2048, a 3000 MB device is not listed and may run the ad without a look at
    // the rows.
    if (!isListed) return true;

    int32_t previousSize = 0;
    for (const ClsDeviceMemory& row : deviceMemoryFilters) {
        // In size mode with rows 512, 1024 and 2048, a 1500 MB device fails 512 < 1500 <= 1024 and
        // matches 1024 < 1500 <= 2048.
        const bool isMemoryIndexFound = useMinMaxRange ? row.MinSizeInMbs <= memory && memory <= row.MaxSizeInMbs
                                                       : previousSize < memory && memory <= row.SizeInMbs;
        // Must follow the test above, which needs the size of the row before, and precede the
        // continue below, or the lower bound would stay at 0.
        previousSize = row.SizeInMbs;
        if (trace) engine::Log::Warning(std::string("isMemoryIndexFound:  ") + (isMemoryIndexFound ? "True" : "False"));
        if (!isMemoryIndexFound) continue;
        // Fetched after a match, so a device that no row covers gets its answer without the types
        // asset.
        SO_AdTypesManager* adTypes = SO_AdTypesManager::Instance();
        if (!adTypes) throw engine::MissingReferenceError("The ad types asset (SO_AdTypesManager) is missing");
        return RowAllows(row, adTypes->SoAdTypes.KindOf(_soAdType.Get()));
    }
    // Reached in range mode through a gap between rows: with the default table, 600 MB lies above
    // 512 and below 700, so the ad is allowed.
    return true;
}

void SO_AdsManager::AllowAllAds() {
    for (ClsDeviceMemory& row : deviceMemoryFilters) row.AllowAllAds();
}

void SO_AdsManager::ResetDeviceMemoryFilters() {
    struct Row {
        const char* title;
        int32_t size, min, max;
    };
    static constexpr Row defaults[] = {
        {"512 mb", 512, 300, 512},
        {"1 gb", 1024, 700, 1024},
        {"2 gb", 2048, 1500, 2048},
    };
    // New rows start with every flag true, which is why no flag is set below. The mode switch
    // useMinMaxRange keeps its value.
    std::vector<ClsDeviceMemory> rows;
    for (const Row& d : defaults) {
        ClsDeviceMemory row;
        row.Title = d.title;
        row.SizeInMbs = d.size;
        row.MinSizeInMbs = d.min;
        row.MaxSizeInMbs = d.max;
        rows.push_back(row);
    }
    deviceMemoryFilters = std::move(rows);
}

namespace {
// The constant exists to run this lambda during static initialisation, which registers the row
// record and the asset. A field added to either class needs its own entry here to be registered.
const bool registered = [] {
    using Row = SO_AdsManager::ClsDeviceMemory;
    engine::RegisterRecord<Row>("VeltoAdScripts.SO_AdsManager.ClsDeviceMemory")
        .Field("Title", &Row::Title)
        .Field("SizeInMbs", &Row::SizeInMbs)
        .Range(kMegabytesRange)
        .Field("MinSizeInMbs", &Row::MinSizeInMbs)
        .Range(kMegabytesRange)
        .Field("MaxSizeInMbs", &Row::MaxSizeInMbs)
        .Range(kMegabytesRange)
        .Field("IsAppOpenAdAllowed", &Row::IsAppOpenAdAllowed)
        .Field("IsBannerAdAllowed", &Row::IsBannerAdAllowed)
        .Field("IsBannerRectAdAllowed", &Row::IsBannerRectAdAllowed)
        .Field("IsInterstitialAdAllowed", &Row::IsInterstitialAdAllowed)
        .Field("IsInterstitialSplashAdAllowed", &Row::IsInterstitialSplashAdAllowed)
        .Field("IsNativeAdAllowed", &Row::IsNativeAdAllowed)
        .Field("IsRewardedAdAllowed", &Row::IsRewardedAdAllowed)
        .Field("IsRewardedInterstitialAdAllowed", &Row::IsRewardedInterstitialAdAllowed);
    engine::RegisterAsset<SO_AdsManager>("VeltoAdScripts.SO_AdsManager")
        .Field("useMinMaxRange", &SO_AdsManager::useMinMaxRange)
        .Field("deviceMemoryFilters", &SO_AdsManager::deviceMemoryFilters)
        .Field("deviceFiltersCount", &SO_AdsManager::deviceFiltersCount)
        .Range(kRowsRange)
        .Field("systemMemory", &SO_AdsManager::systemMemory)
        .Range(kMegabytesRange)
        .Field("EnmSDKInitializationMethod", &SO_AdsManager::EnmSDKInitializationMethod)
        .Field("DelayBeforeInitializingNextSDK", &SO_AdsManager::DelayBeforeInitializingNextSDK)
        .Range(kSecondsRange)
        .Field("FullscreenPacing", &SO_AdsManager::FullscreenPacing)
        .Field("TestImpressionRevenue", &SO_AdsManager::TestImpressionRevenue)
        .Operation("AllowAllAds", &SO_AdsManager::AllowAllAds)
        .Operation("ResetDeviceMemoryFilters", &SO_AdsManager::ResetDeviceMemoryFilters);
    return true;
}();
}  // namespace

}  // namespace VeltoAdScripts
