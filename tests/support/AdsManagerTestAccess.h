/*
 * Gives tests a way to read, set and call what AdsManager keeps private, through static functions
 * that take the manager as an argument where one is needed. The class holds no state of its own,
 * so whatever a test changes here lives in the manager or in AdsManager's static members. Access
 * to private members rests on AdsManager naming this class as a friend, so its name and namespace
 * must match that declaration. Setters write the flags directly and run none of the manager's
 * logic, while the other calls forward to the manager's real methods. Related flags can also be
 * taken as one comparable snapshot, before and after a step.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <cstdint>
#include <utility>
#include <vector>

#include "ads/core/AdsManager.h"

namespace VeltoAdScripts {

// Reaches the ads manager's private state and routine builders from tests.
class AdsManagerTestAccess {
public:
    static bool IsStarted(const AdsManager& m) { return m.isStarted; }
    static bool IsSingleInstanceEnsured(const AdsManager& m) { return m.isSingleInstanceEnsured; }
    // Returns a reference into the manager: it shows later changes and must not be used after the
    // manager is gone.
    static const ClsSoAdTypes& AdTypes(const AdsManager& m) { return m._clsSoAdTypes; }
    static bool IsDataLoaded(const AdsManager& m) { return m._isDataLoaded; }

    static void SetAllowAds(AdsManager& m, bool on) { m._allowAds = on; }
    // Takes no manager because the flag is static: the value outlasts any one manager, so a test
    // that sets it has to put it back.
    static void SetUnityAdsInitialized(bool on) { AdsManager::_isUnityAdsInitialized = on; }
    static bool IsAdAllowed(AdsManager& m, const engine::Ref<SO_AdType>& t) { return m.IsAdAllowed(t); }
    static bool IsThisAdIdEmpty(AdsManager& m, const engine::Ref<SO_AdType>& t) { return m.IsThisAdIdEmpty(t); }
    static bool HasNoInternet() { return AdsManager::_hasNoInternet(); }

    // Banners.
    static void CheckBannerStatus(AdsManager& m) { m.CheckBannerStatus(); }
    static void LoadBannerToPreviousState(AdsManager& m) { m.LoadBannerToPreviousState(); }
    // Writes all three flags at once without loading anything, so the caller has to give a value
    // even for a flag it doesn't mean to change.
    static void SetBannerLoadState(AdsManager& m, bool loading, bool ready, bool unityReady) {
        m.isBannerAdLoading = loading;
        m.isBannerAdReady = ready;
        m.isUnityBannerAdReady = unityReady;
    }
    static bool IsBannerAdShowing(const AdsManager& m) { return m._isBannerAdShowing; }
    static bool WasBannerAdBeingShow(const AdsManager& m) { return m._wasBannerAdBeingShow; }
    // Asks the delegate about the key that the manager itself supplies, without invoking the
    // delegate.
    static bool HasUnityBannerShow(const AdsManager& m) { return m.dlgShowBannerAd.Is(m.UnityBannerShowKey()); }
    static SdkBannerAnchor UnityBannerPosition(const AdsManager& m) { return m._unityBannerPosition; }
    // This is the live list, not a copy; copy it first to compare its contents before and after a
    // step.
    static const std::vector<AdNetworks>& CurrentAdNetworks(const AdsManager& m) { return m._currentAdNetworks; }
    static const std::vector<AdNetworks>& AdNetworksToRecallAd(const AdsManager& m) { return m.adNetworksToRecallAd; }
    static BannerTypes CurrentBannerType(const AdsManager& m) { return m._currentBannerType; }
    static BannerTypes TargetBannerType(const AdsManager& m) { return m._targetBannerType; }
    // Width comes first, then height, copied at the time of the call.
    static std::pair<int32_t, int32_t> BannerSize(const AdsManager& m) {
        return {m._currentBannerWidth, m._currentBannerHeight};
    }
    static std::pair<int32_t, int32_t> BannerCoordinates(const AdsManager& m) {
        return {m.bannerPositionX, m.bannerPositionY};
    }

    // Builds the routine without a manager and hands it back; passing it to a scheduler is left to
    // the caller.
    static engine::Routine DelayedFunction(std::function<void()> f, float delay) {
        return AdsManager::DelayedFunction(std::move(f), delay);
    }
    static engine::Routine DelayedFunctionRealtime(std::function<void()> f, float delay) {
        return AdsManager::DelayedFunctionRealtime(std::move(f), delay);
    }
    // Both callables are moved into the call, so whatever they capture by reference must outlive
    // the routine.
    static engine::Routine DelayedFunctionUntil(std::function<void()> f, std::function<bool()> condition) {
        return AdsManager::DelayedFunctionUntil(std::move(f), std::move(condition));
    }
    static engine::Routine DelayedMethodViaSched(std::function<void()> f, float delay) {
        return AdsManager::DelayedMethodViaSched(std::move(f), delay);
    }
    static engine::Routine DelayMethodForOneFrameViaSched(std::function<void()> f) {
        return AdsManager::DelayMethodForOneFrameViaSched(std::move(f));
    }

    // Network initialisation and the SDK adapter.
    static int32_t SdkIndex(const AdsManager& m) { return m.sdkIndex; }
    static bool IsUnityAdsInitializing(const AdsManager& m) { return m._isUnityAdsInitializing; }
    static void InitializeAdNetworks(AdsManager& m) { m.InitializeAdNetworks(); }
    static void LoadUnityInterstitialAd(AdsManager& m) { m.LoadUnityInterstitialAd(); }
    static void ShowUnityInterstitialAd(AdsManager& m) { m.ShowUnityInterstitialAd(); }
    static void LoadUnityRewardedAd(AdsManager& m) { m.LoadUnityRewardedAd(); }
    static void ShowUnityRewardedAd(AdsManager& m) { m.ShowUnityRewardedAd(); }
    struct Readiness {
        bool interstitialLoading, interstitialReady, rewardedLoading, unityRewardedLoading, rewardedReady,
            rewardedFinished, unityBannerReady, bannerReady, bannerLoading;
        // The defaulted comparison covers every field, so a newly added one is compared too.
        bool operator==(const Readiness&) const = default;
    };
    // Values are matched to the fields of Readiness by position. All are bool, so a swapped pair
    // would still compile, and a field added at the end without a value here would read false.
    static Readiness Flags(const AdsManager& m) {
        return {m._isInterstitialAdLoading, m.isUnityInterstitialAdReady, m._isRewardedAdLoading,
                m.isUnityRewardedAdLoading,  m.isUnityRewardedAdReady,     m._isRewardedAdFinished,
                m.isUnityBannerAdReady,      m.isBannerAdReady,            m.isBannerAdLoading};
    }
    // Leaves isUnityRewardedAdLoading as it was: starting from all flags clear, Flags then gives
    // rewardedLoading true and unityRewardedLoading false.
    static void SetRewardedLoadingOnly(AdsManager& m) { m._isRewardedAdLoading = true; }

    // The loading overlay, the game's pause and the full-page state.
    static void ShowLoadingUi(AdsManager& m) { m.ShowLoadingUi(); }
    static void HideLoadingUi(AdsManager& m) { m.HideLoadingUi(); }
    static bool IsLoadingUiOn(const AdsManager& m) { return m.IsLoadingUiOn(); }
    static bool IsFullpageAdOn(const AdsManager& m) { return m._isFullpageAdOn; }
    static bool IsFullpageAdDisplayedRecently(const AdsManager& m) { return m._isFullpageAdDisplayedRecently; }
    static void StartFullpageAdCooldownTime(AdsManager& m) { m.StartFullpageAdCooldownTime(); }
    static bool HasFullpageAdCooldownCompleted(const AdsManager& m, const engine::Ref<SO_AdType>& t) {
        return m.HasFullpageAdCooldownCompleted(t);
    }

    // The full-screen flows and the scene change after an ad.
    struct Pending {
        bool interstitial, splash, rewarded;
        bool operator==(const Pending&) const = default;
    };
    // Reduces each delegate to its truth value without calling it; with just the rewarded one set,
    // the result is {false, false, true}.
    static Pending PendingRequests(const AdsManager& m) {
        return {static_cast<bool>(m.dlgLoadAndShowInterstitialAd), static_cast<bool>(m.dlgLoadAndShowInterstitialSplashAd),
                static_cast<bool>(m.dlgLoadAndShowRewardedAd)};
    }
    // The returned pointer shares ownership, so a test holding it keeps that listener alive.
    static std::shared_ptr<engine::AdShowListener> CurrentShow(const AdsManager& m) { return m.CurrentShowListener(); }
    // Assigning replaces the callback set before, so callbacks don't add up.
    static void OnShowAccepted(AdsManager& m, std::function<void(const std::shared_ptr<FullscreenShow>&)> f) {
        m._showAccepted = std::move(f);
    }
    // An absent list differs from an empty one, so check that the optional has a value before
    // reading it.
    static const std::optional<std::vector<AdNetworks>>& AdNetworksToShowAfterLoad(const AdsManager& m) {
        return m.adNetworksToShowAfterLoad;
    }
    static bool IsLoadSceneAfterAdDisplay(const AdsManager& m) { return m._isLoadSceneAfterAdDisplay; }
    static int32_t Attempts(const AdsManager& m) { return m._attempts; }
    static void LoadSceneMainMenu(AdsManager& m, float delay) { m.LoadSceneMainMenu(delay); }
};

}  // namespace VeltoAdScripts
