#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ads/core/EnmSDKInitializationMethods.h"
#include "ads/core/FullscreenPacing.h"
#include "ads/core/SO_AdType.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/data/Asset.h"

namespace VeltoAdScripts {

// The ad rules: the device-memory filter table, the network initialisation strategy, the pacing
// of full-screen ads and the test-mode value of an impression.
class SO_AdsManager : public engine::Asset {
public:
    static constexpr std::string_view AssetMenu = "SOs/AdsManagers/SO_AdsManager";

    // One row of the device-memory filter: which ad types may run on devices of its memory size.
    class ClsDeviceMemory {
    public:
        using IsDesignerRecord = void;

        std::string Title;
        // If useMinMaxRange is false: the row covers memory above the previous row's size up to
        // and including this one (megabytes).
        int32_t SizeInMbs = 1024;
        // If useMinMaxRange is true: the row covers this range (megabytes, inclusive).
        int32_t MinSizeInMbs = 1024;
        int32_t MaxSizeInMbs = 1024;
        bool IsAppOpenAdAllowed = true;
        bool IsBannerAdAllowed = true;
        bool IsBannerRectAdAllowed = true;
        bool IsInterstitialAdAllowed = true;
        bool IsInterstitialSplashAdAllowed = true;
        bool IsNativeAdAllowed = true;
        bool IsRewardedAdAllowed = true;
        bool IsRewardedInterstitialAdAllowed = true;

        void AllowAllAds();
    };

    static inline engine::RunStatic<engine::Ref<SO_AdsManager>> instance;

    bool useMinMaxRange = false;
    // Ascending by size.
    std::vector<ClsDeviceMemory> deviceMemoryFilters;
    // Caches of the last filter check: the row count and the device memory in megabytes.
    int32_t deviceFiltersCount = 0;
    int32_t systemMemory = 0;
    EnmSDKInitializationMethods EnmSDKInitializationMethod = EnmSDKInitializationMethods::PerFrame;
    // Seconds of game time between two networks with the TimeBased strategy.
    float DelayBeforeInitializingNextSDK = 0.1f;
    // Per full-screen type: the least time between two shows and the most shows in a session
    // (0: no limit). The remote-configuration record may override each (Pacing()).
    ClsFullscreenPacing FullscreenPacing;
    // What each started show reports with its impression event in test mode.
    ClsTestImpressionRevenue TestImpressionRevenue;

    SO_AdsManager();

    // The cached asset, else the root asset's SoAdsManager (then cached); none without them.
    // Main thread only.
    static SO_AdsManager* Instance();

    std::vector<ClsDeviceMemory>& DeviceMemoryFilters() { return deviceMemoryFilters; }
    // FullscreenPacing with the remote-configuration record's overrides.
    ClsFullscreenPacing Pacing() const { return RemotePacing::Apply(FullscreenPacing); }

    // The device-memory filter: whether the ad type may run on a device of this one's system
    // memory. Refreshes deviceFiltersCount and systemMemory. A device above the last row's
    // SizeInMbs (or any device, with no rows) is not listed and may run every ad type; a listed
    // device takes the flag of the first row that matches its memory, or may run it when none
    // does. Ad types are recognised by identity in the types manager's set; any other asset is
    // allowed. Throws MissingReferenceError when a matching row needs the set and the types
    // manager is missing. Main thread only.
    bool IsAdAllowedOnCurrentDevice(const engine::Ref<SO_AdType>& _soAdType);
    // The same answer without the trace and without updating the caches, for a look that must
    // change nothing (the ad inspector).
    bool IsAdAllowedOnCurrentDeviceQuietly(const engine::Ref<SO_AdType>& _soAdType) const;

    // Designer command "Allow all Ads": every ad type allowed on every row.
    void AllowAllAds();
    // Designer command "Reset Device Memory Filters": the default table of three rows, 512 MB,
    // 1 GB and 2 GB, every ad type allowed.
    void ResetDeviceMemoryFilters();

private:
    // The filter itself; trace writes each row's match as a warning line.
    bool AllowsOnDevice(const engine::Ref<SO_AdType>& _soAdType, bool trace) const;
};

}  // namespace VeltoAdScripts
