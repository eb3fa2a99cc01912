#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/core/AdNetworks.h"
#include "ads/core/AdShowResults.h"
#include "ads/core/BannerPositions.h"
#include "ads/core/BannerTypes.h"
#include "ads/core/ClassAdmob.h"
#include "ads/core/ClassUnity.h"
#include "ads/core/ClsSoAdTypes.h"
#include "ads/core/FullscreenPacing.h"
#include "ads/core/FullscreenShow.h"
#include "ads/core/MulticastCallback.h"
#include "ads/core/SdkBannerAnchor.h"
#include "engine/advertising/AdErrors.h"
#include "engine/advertising/AdListeners.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/routines/Routine.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace VeltoAdScripts {

// Why the permission rules refuse an ad request, the first rule that does in their order.
enum class AdRefusal { None, AdsOff, NoInternet, NotInitialized, NoPlacement, NotOnThisDevice };
// The refusal's trace text ("Ads not allowed.", ...); "" for None.
const char* TextOf(AdRefusal refusal);

// The one ads manager: created on demand from the object template that the root configuration
// asset names, kept across scene loads under the object "AdsManagerHolder", and the owner of all
// ad state. Its trace, warning and error lines appear only in debug builds. It is the advertising
// SDK's initialisation, load and show listener; the SDK's callbacks may arrive on any thread and
// are handed to the main thread before they touch anything.
// Main thread only, except ExecuteInUpdate and the SDK callbacks.
class AdsManager : public engine::Component,
                   public engine::AdInitializationListener,
                   public engine::AdLoadListener,
                   public engine::AdShowListener {
public:
    // The loading overlay's parts and timings (seconds of real time).
    class ClsCanvases {
    public:
        using IsDesignerRecord = void;

        engine::Ref<engine::Canvas> Loading;
        bool CanShowBtnClose = false;
        engine::Ref<engine::CanvasGroup> BtnCloseAdLoadingPnl;
        float Delay_ShowBtnClose = 3.0f;
        float Delay_HideAdLoadingPnl = 10.0f;
    };

    class ClsUi {
    public:
        using IsDesignerRecord = void;

        ClsCanvases Canvases;
    };

    // Callback types of the ad flows; the network lists are in order of preference.
    using DelegateLoadAndShowFullscreenAd = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateLoadAndShowAppOpenAd = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateLoadAndShowInterstitialAd = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateLoadAndShowInterstitialSplashAd = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateLoadAndShowNativeAd = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateLoadAndShowRewarded = MulticastCallback<std::vector<AdNetworks>>;
    using DelegateShowAppOpenAd = MulticastCallback<>;
    using DelegateShowBanner = MulticastCallback<>;
    using DelegateBannerAdLoadedNowChangePosition = MulticastCallback<>;
    using DelegateShowInterstitial = MulticastCallback<>;
    using DelegateInterstitialRewardPlayer = MulticastCallback<>;
    using DelegateShowInterstitialSplash = MulticastCallback<>;
    using DelegateShowNativeAd = MulticastCallback<>;
    using DelegateShowRewarded = MulticastCallback<>;
    using DelegateBannerAffectedPnls = MulticastCallback<bool /*isBannerAtTop*/, bool /*isBannerOn*/>;
    using DelegateBannerAffectedPanels = MulticastCallback<BannerPositions /*bannerPositions*/, bool /*isBannerOn*/>;
    using DelegateRewardPlayer = MulticastCallback<AdShowResults>;

    // Gates all log output of the manager; copied from the platform's debug-build flag.
    static inline engine::RunStatic<bool> IsDebugBuild{false};
    // The main thread, which runs the frames: the engine's.
    static std::thread::id mainThread() { return engine::Engine::MainThreadId(); }

    // The one manager, created from its template when there is none; none while the application
    // is quitting or without the root asset and its template.
    static AdsManager* Instance();
    // The build index of the active scene.
    static int CurrentSceneBuildIndex();

    // Runs the action on the main thread: at once when called there, else at the manager's next
    // frame, in the order of the calls. A null action is ignored. Any thread.
    void ExecuteInUpdate(std::function<void()> newJob);
    // Runs the start sequence if it has not run, then initialises the ad networks.
    void FncInitializeAdNetworks();
    // Saves ClsAdmob under "ClsAdmob" and ClsUnity under "ClsUnity".
    void FncSaveData();
    // Once per manager and run: replaces ClsAdmob and ClsUnity by their saved records, where saved.
    void FncLoadData();

    // ---- permission rules (AdsManager_Rules.cpp) ----
    // The master switch and the remote switch, both on.
    bool AllowAds() const;
    // Never true in this system: AdMob has no initialiser.
    static bool isAdmobAdsInitialized();
    // An ad network has reported its initialisation complete; never reverts within a run.
    static bool isInitialized();

    // ---- banners (AdsManager_Banner.cpp) ----
    // The network lists are in order of preference; none or empty means IncludedAdNetworks. Sizes
    // and coordinates are density-independent units. Main thread only.

    // Shows a banner: through the gate, records the request for a later restore, then shows the
    // banner already picked when it is ready, or requests a new one.
    void FncShowBanner(std::optional<std::vector<AdNetworks>> ads, BannerTypes bannerType, int32_t bannerWidth,
                       int32_t bannerHeight, BannerPositions bannerPosition, int32_t x, int32_t y);
    // Records the request and requests the banner, which here also shows it.
    void FncLoadBanner(std::optional<std::vector<AdNetworks>> ads, BannerTypes bannerType, int32_t bannerWidth,
                       int32_t bannerHeight, BannerPositions bannerPosition, int32_t x, int32_t y);
    // Picks the show operation of the first network of the list that has banners (Unity), or keeps
    // the one picked before, and runs it.
    void FncRequestBanner(std::optional<std::vector<AdNetworks>> ads);
    void FncHideBanner();
    // Hides the banner, drops it and forgets the picked show operation.
    void FncDestroyBanner();
    // Pixels to density-independent units at the screen's density.
    float ConvertPixelsToDP(float pixels) const;
    float GetBannerWidthInPixels() const;
    float GetBannerHeightInPixels() const;
    // The position named by the latest show or load request.
    BannerPositions GetBannerPosition() const;

    // ---- network initialisation (AdsManager_Init.cpp) ----
    // Both networks' initialisations under way; never true in this system.
    bool isInitializing() const;
    // The SDK's initialisation callbacks. Any thread.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdInitializationError error, const std::string& message) override;

    // ---- SDK adapter (AdsManager_Sdk.cpp) ----
    // The SDK's load and show callbacks; a placement is recognised by its exact name. Any thread.
    void OnUnityAdsAdLoaded(const std::string& placementId) override;
    void OnUnityAdsFailedToLoad(const std::string& placementId, engine::AdLoadError error,
                                const std::string& message) override;
    void OnUnityAdsShowFailure(const std::string& placementId, engine::AdShowError error,
                               const std::string& message) override;
    void OnUnityAdsShowStart(const std::string& placementId) override;
    void OnUnityAdsShowClick(const std::string& placementId) override;
    void OnUnityAdsShowComplete(const std::string& placementId, engine::AdShowCompletionState showCompletionState) override;

    // Reward slots: the callback of the show accepted last, for as long as that show runs. The
    // manager writes them when it accepts a request (with the callback the request carries, or,
    // for a request that carries none, with what the slot holds then) and clears them when the
    // show ends; the show itself calls its own callback once: an interstitial's when it closes, a
    // rewarded ad's with its result (Finished, Skipped, or Failed when it fails, times out or
    // cannot be had). A refused request writes nothing.
    DelegateInterstitialRewardPlayer DlgInterstitialRewardPlayer;
    DelegateRewardPlayer DlgRewardPlayer;

    // ---- loading overlay, game pause and full-page cooldown (AdsManager_Overlay.cpp) ----
    // Opens the ten seconds (game time) in which a full-page ad counts as called recently;
    // ad handlers call it before they act.
    void FncFullpageAdCalled();

    // ---- full-screen flows (ads/fullscreen/AdsManager_Fullscreen.cpp) ----
    // Every operation takes the networks to try, in order; none or empty means
    // IncludedAdNetworks. Main thread only.

    // Load steps: through the gate, then the type's load on every listed network that has none
    // ready, unless one is under way.
    void FncLoadInterstitialAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncLoadInterstitialSplashAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncLoadRewardedAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    // Show requests: the show step runs on the scheduler's pass of the next frame.
    void FncShowInterstitialAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncShowInterstitialSplashAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncShowRewardedAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    // The same, with the requester's own callback: it goes into the reward slot only when the
    // request is accepted, and only this show calls it.
    void FncShowInterstitialAd(std::optional<std::vector<AdNetworks>> ads, DelegateInterstitialRewardPlayer onClosed);
    void FncShowRewardedAd(std::optional<std::vector<AdNetworks>> ads, DelegateRewardPlayer onResult);
    // Show steps, at once: through the gate, the overlay up, then the first listed network with
    // an ad ready shows it; with none ready the overlay goes down and the request is retried
    // (a scene change is armed) or kept and replayed once a load completes. Refused, with nothing
    // written, while another full-screen show holds the overlay or a request of the same type
    // waits for its load or retry.
    void FncShowInterstitialAdBody(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncShowInterstitialSplashAdBody(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncShowRewardedAdBody(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    // Whether a rewarded ad may be shown now and is ready on a listed network; loads nothing.
    bool FncCheckRewardedAdAvailable(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    // App open: through the gate, the overlay up (its own timer takes it down); no network shows
    // app-open ads in this system.
    void FncShowAppOpenAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    // No network has app-open loads or native ads: these do nothing.
    void FncLoadAppOpenAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncLoadNativeAd(std::optional<std::vector<AdNetworks>> ads = std::nullopt);
    void FncShowNativeAd(std::optional<std::vector<AdNetworks>> ads);
    void FncShowNativeAd();
    void FncLoadAndShowNativeAd();
    void FncHideNativeAd();
    void FncDestroyNativeAd();

    // ---- scene change after an ad (ads/fullscreen/AdsManager_SceneAfterAd.cpp) ----
    // Arms the change: once an interstitial or splash ad has been shown, or after `attempts`
    // more requests `adReloadDelay` seconds (game time) apart found none, scene sceneId loads.
    void FncLoadSceneAfterAd(int32_t sceneId, float adReloadDelay = 5.0f, int32_t attempts = 1);

    // Deadlines of the SDK's answers, seconds of real time: a load without an answer counts as
    // failed ("TIMEOUT"), a show that neither completes nor fails counts as a failed show.
    float LoadTimeoutSeconds = 30.0f;
    float ShowTimeoutSeconds = 120.0f;

    // The show that holds the overlay (accepted with an ad ready, or on screen); none between
    // shows. Read-only: for inspection.
    const FullscreenShow* CurrentFullscreenShow() const { return _currentShow.get(); }
    // The accepted show of that type waiting for its load or retry; none when there is none.
    const FullscreenShow* WaitingFullscreenShow(FullscreenKind kind) const {
        return _waitingShows[static_cast<size_t>(kind)].get();
    }
    // The id the next accepted show will get; ids count up from 1.
    ShowId NextShowId() const { return {_lastShowId + 1}; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    friend class AdsManagerTestAccess;
    friend class AdInspector;  // reads the state it shows, changes nothing

    static inline engine::RunStatic<engine::Ref<AdsManager>> _instance;
    // Set when the application quits; stops creation on demand.
    static inline engine::RunStatic<bool> _isApplicationQuitting{false};
    static inline engine::RunStatic<std::optional<bool>> _isAdmobInitialized;
    static inline engine::RunStatic<bool> _isUnityAdsInitialized{false};

    // Duplicate removal: keeps the first manager and destroys a later one.
    void InitializeSelf();
    // Puts the manager's object under the active object of that name, created when missing.
    void SetParent(const std::optional<std::string>& parentGOName);
    void RunStartSequenceOnce();
    void RunJobs();

    // ---- loading overlay, game pause and full-page cooldown (AdsManager_Overlay.cpp) ----
    // The overlay on, the game paused, the banner's state saved and the banner hidden. Shown
    // again while it is on, it restarts its timers and keeps the time scale and banner state
    // saved by the first show.
    void ShowLoadingUi();
    // The overlay off, with the game's pause and the banner undone.
    void HideLoadingUi();
    // Switches the overlay canvas (when CanShowLoadingUi), hides the close button and restarts
    // the close-button and auto-hide timers (real time) when isOn.
    void ToggleLoadingUi(bool isOn);
    void ShowBtnCloseOfAdLoadingPnl(bool isOn);
    bool IsLoadingUiOn() const;
    // On: saves the time scale and sets it to 0; off: restores the saved scale. The global audio
    // pause follows whether the scale is 0.
    void ToggleGamePauseState(bool isFullpageAdOn);
    void PauseGameDueToAdOpen();
    void ResumeGameDueToAdClose();
    bool _isGamePaused() const;
    void FullpageAdCalled();
    // Whether a full-page ad is on screen, as the SDK reports it.
    void ToggleFullpageAd(bool isOn);
    void ShowingFullpageAd();
    void HidingFullpageAd();
    void SaveBannerStateForFullpageAd();
    // The cooldown runs _fullpageAdCooldownDelay seconds of game time.
    void StartFullpageAdCooldownTime();
    // A full-page type whose cooldown has run out; a type that is not full-page answers false.
    bool HasFullpageAdCooldownCompleted(const engine::Ref<SO_AdType>& soAdType) const;
    // Initialises the ad networks by the configured strategy, unless ads are off, the device is
    // offline or a network is initialised already.
    void InitializeAdNetworks();

    // ---- network initialisation (AdsManager_Init.cpp) ----
    void InitializeNextSDK(int32_t i);
    // Strategy routines, each started on the scheduler bound to the manager's object; each step
    // initialises the network at sdkIndex, waits, and starts the next step while networks remain.
    engine::Routine InitializeSequentially();
    engine::Routine InitializePerFrame();
    engine::Routine InitializeWithTimeDelay();
    engine::Routine InitializeAdSdk();
    using SdkWait = decltype(engine::NextFrame());
    // One step of a strategy: wait() issues the step's wait; next makes the next step's routine.
    engine::Routine InitializationStep(std::function<SdkWait()> wait, engine::Routine (AdsManager::*next)());
    // Starts a fresh copy of a strategy routine on the scheduler, bound to the manager's object.
    void RunBoundToSelf(engine::Routine routine);
    // Two seconds of game time later, leaves the splash scene for the main menu.
    void LoadMainMenuFromSplashLater();
    void InitializeUnityAds();
    // Debug builds: the test game id and test placement names for those left empty.
    void GetUnityAdIds();
    // The body under the catch-all guard: a failure logs "Exception in <operationName>()".
    static void RunGuarded(const char* operationName, const std::function<void()>& body);

    // ---- SDK adapter (AdsManager_Sdk.cpp) ----
    void LoadUnityInterstitialAd();
    void ShowUnityInterstitialAd();
    void LoadUnityRewardedAd();
    void ShowUnityRewardedAd();

    // ---- full-screen shows (AdsManager_Sdk.cpp) ----
    friend class FullscreenShow;
    // An SDK answer about a show, as its listener hands it over.
    struct ShowAnswer {
        enum Kind { Start, Click, Complete, Failure };
        ShowAnswer(Kind k, std::string placement) : kind(k), placementId(std::move(placement)) {}
        Kind kind;
        std::string placementId;
        engine::AdShowCompletionState state = engine::AdShowCompletionState::Unknown;
        engine::AdShowError error = engine::AdShowError::InternalError;
        std::string message;
    };
    // Any thread: the answer, for the show with that id, to the manager's main thread.
    static void ForwardShowAnswer(const engine::Ref<AdsManager>& manager, ShowId id, ShowAnswer answer);
    // Main thread: acts on an answer for the show on screen; any other is logged once and ignored.
    void ShowAnswered(ShowId id, const ShowAnswer& answer);
    // How a show ends.
    enum class ShowEnd { Completed, Failed, TimedOut, NotShown };
    // A request of that kind accepted: a new show with the request's callback (or, with none,
    // the slot's), written into the type's reward slot.
    std::shared_ptr<FullscreenShow> AcceptShow(FullscreenKind kind, DelegateInterstitialRewardPlayer onClosed,
                                               DelegateRewardPlayer onResult);
    // Hands the show that holds the overlay to the SDK, with its deadline; a show asked for
    // directly (no request accepted) is accepted here.
    void ShowUnityFullscreenAd(const std::string& placementId, FullscreenKind kind);
    // The end of an accepted show, once: the overlay and the pause go with it when it held them,
    // the reward slot is cleared, then its own callback is called. completed: the SDK's state.
    void EndShow(const std::shared_ptr<FullscreenShow>& show, ShowEnd end,
                 engine::AdShowCompletionState completed = engine::AdShowCompletionState::Unknown);
    // The show waits (overlay down) for a load or a retry.
    void WaitShow(const std::shared_ptr<FullscreenShow>& show, bool forLoad);
    // The listener of the show holding the overlay; none between shows.
    std::shared_ptr<engine::AdShowListener> CurrentShowListener() const;
    // A load's deadline, restarted by every load the SDK is asked for; a failed or timed-out
    // load drops the type's pending request (and pays a waiting rewarded requester Failed).
    void StartLoadDeadline(const std::string& placementId);
    void StopLoadDeadline(const std::string& placementId);
    void LoadFailed(const std::string& placementId);

    // ---- full-screen flows (ads/fullscreen/AdsManager_Fullscreen.cpp) ----
    // Replays of a pending load-and-show request once its placement has loaded, handed to the
    // main thread.
    void InterstitialAdLoadedNowShowIt();
    void RewardedAdLoadedNowShowIt();
    void InterstitialSplashAdLoadedNowShowIt();
    // The load step of one type: through the gate, then its load per listed Unity entry while
    // nothing is loading or ready.
    void LoadStep(const char* operation, const engine::Ref<SO_AdType>& soAdType, bool loading, bool ready,
                  void (AdsManager::*load)(), const std::optional<std::vector<AdNetworks>>& ads);
    // A show request as it travels: the requester's callback, or the accepted show it replays.
    // ---- pacing, caps and impressions (ads/fullscreen/AdsManager_Pacing.cpp) ----
    // Whether pacing refuses a show of that kind now, and why (empty when it does not).
    std::string PacingRefusalNow(FullscreenKind kind) const;
    // Seconds of real time before a show of that kind may start again.
    float PacingCooldownLeft(FullscreenKind kind) const;
    // A show has started: counted for pacing, and its impression raised for analytics.
    void ShowStarted(const FullscreenShow& show);

    struct ShowRequest {
        DelegateInterstitialRewardPlayer onClosed;
        DelegateRewardPlayer onResult;
        std::shared_ptr<FullscreenShow> show;
    };
    // Runs the show step of that kind on the scheduler's pass of the next frame.
    void RequestShow(FullscreenKind kind, std::optional<std::vector<AdNetworks>> ads, ShowRequest request);
    // The show step shared by the three types; the trace texts and a few steps differ.
    struct ShowStepTexts;
    static const ShowStepTexts& TextsOf(FullscreenKind kind);
    void ShowStep(FullscreenKind kind, std::optional<std::vector<AdNetworks>> ads, ShowRequest request);
    void ReplayPendingRequest(const char* operation, const char* field, DelegateLoadAndShowInterstitialAd& pending,
                              const std::vector<AdNetworks>& networks);
    // A full-screen show holds the overlay (accepted with an ad ready, or on screen): show steps
    // are refused.
    bool IsFullscreenShowInProgress(const char* operation) const;
    // ---- scene change after an ad (ads/fullscreen/AdsManager_SceneAfterAd.cpp) ----
    void LoadNextSceneAfterAdDisplayIfNecessary(float delay = 1.0f);
    void AdDisplayed_LoadNextScene(int32_t sceneIndex = 1, float delay = 1.0f);
    void AdFailedToDisplay_LoadNextScene(int32_t sceneIndex = 1, float delay = 1.0f);
    void LoadNextSceneCallback(int32_t sceneIndex = 1, float delay = 1.0f);
    void LoadSceneMainMenu(float delay = 1.0f);
    // Loads the scene of a change after an ad, unless a full-screen show holds the screen: then
    // a second after that show's end (LoadSceneAfterTheShow, from EndShow).
    void LoadSceneUnlessAdShows(int32_t sceneIndex);
    void LoadSceneAfterTheShow();
    // The retry routine, not started: waits _adReloadDelay (game time) while attempts are left and
    // the device is online, then asks for the ad again; otherwise changes scene without one.
    // show: the accepted show that waits for the retry; it ends when the retry gives up.
    engine::Routine DelayTryToShowAdAgain(engine::Ref<SO_AdType> soAdType, std::shared_ptr<FullscreenShow> show = {});

    // ---- permission rules (AdsManager_Rules.cpp) ----
    // The gate every ad load and show passes: the switches, connectivity, initialisation (a
    // refusal for it starts the initialisation again), the type's placement and the device-memory
    // filter, in that order, each refusal logged. Throws MissingReferenceError without the rules
    // asset. Main thread only.
    bool IsAdAllowed(const engine::Ref<SO_AdType>& soAdType);
    // The gate's answer and the first rule that refuses, without a trace and without starting
    // anything: what IsAdAllowed would decide now. For the ad inspector.
    AdRefusal CheckAdPermission(const engine::Ref<SO_AdType>& soAdType) const;
    // The gate's rules in their order; trace writes IsAdAllowed's lines.
    AdRefusal CheckAdRules(const engine::Ref<SO_AdType>& soAdType, bool trace) const;
    // Whether the ad type's placement name is empty; a type without a placement (native, any
    // asset outside the set, none) always is.
    bool IsThisAdIdEmpty(const engine::Ref<SO_AdType>& _soAdType) const;
    // The placement an ad type's requests use; none for a type without one.
    const std::string* PlacementOf(const engine::Ref<SO_AdType>& soAdType) const;
    // The platform reports the internet as not reachable.
    static bool _hasNoInternet();

    static void DebugLog(const std::string& msg);
    static void DebugLogWarning(const std::string& msg);
    static void DebugLogError(const std::string& msg);

    // ---- banners (AdsManager_Banner.cpp) ----
    // Repeats the latest request's settings when a banner was on screen before a full-screen ad.
    void LoadBannerToPreviousState();
    // Remembers whether a banner is on screen, then hides it.
    void CheckBannerStatus();
    // Maps the requested position to the SDK anchor; a Custom request computes coordinates.
    void SetBannerPosition(BannerPositions _bannerPosition, int32_t x, int32_t y);
    void ShowUnityBannerAd();
    void HideUnityBannerAd();
    void DestroyUnityBannerAd();
    // Hides the SDK's banner, dropping it when destroy is set, under the guard of the operation.
    void HideSdkBanner(const char* operationName, bool destroy);
    // The opening log lines of a show or load request, then the gate for the banner type.
    bool IsBannerRequestAllowed(const char* operation, const std::optional<std::vector<AdNetworks>>& ads,
                                BannerTypes bannerType, BannerPositions bannerPosition);
    // Records the resolved list, size and position of an allowed request, maps the position and
    // returns the list.
    std::vector<AdNetworks> RecordBannerRequest(const std::optional<std::vector<AdNetworks>>& ads, int32_t bannerWidth,
                                                int32_t bannerHeight, BannerPositions bannerPosition, int32_t x,
                                                int32_t y);
    // The list of a request, IncludedAdNetworks when it is none or empty.
    std::vector<AdNetworks> ResolveAdNetworks(const std::optional<std::vector<AdNetworks>>& ads) const;
    // Names ShowUnityBannerAd of this manager in dlgShowBannerAd.
    SubscriberKey UnityBannerShowKey() const;

    // Routine builders; the caller starts the routine on the component runner (the first three)
    // or the scheduler (the last two).
    static engine::Routine DelayedFunction(std::function<void()> fnc, float delay);
    static engine::Routine DelayedFunctionRealtime(std::function<void()> fnc, float delay);
    static engine::Routine DelayedFunctionUntil(std::function<void()> fnc, std::function<bool()> condition);
    static engine::Routine DelayedMethodViaSched(std::function<void()> method, float delay);
    static engine::Routine DelayMethodForOneFrameViaSched(std::function<void()> method);

    // ---- instance fields, in their designer order ----
private:
    bool isSingleInstanceEnsured = false;
    bool isStarted = false;
    // Work handed to the main thread. Other threads append and the main thread takes the whole
    // queue at once, both under jobsMutex_, so an append never interleaves with a take.
    std::deque<std::function<void()>> jobs;
    std::mutex jobsMutex_;

public:
    ClsUi Ui;
    bool CanShowLoadingUi = true;

private:
    // The master ad switch.
    bool _allowAds = true;

public:
    // The remote ad switch.
    bool IsAdsAllowedInFirebase = true;

private:
    bool _isFullpageAdCooldownComplete = true;
    float _fullpageAdCooldownDelay = 5.0f;  // seconds of game time

public:
    // Whether the offline path of initialisation leaves the splash scene.
    bool ShowAppOpenAd = true;
    bool AutoLoadInterstitialAdsAtInitialize = false;
    bool AutoLoadRewardedAdAtInitialize = false;
    bool AutoReloadFullscreenAds = false;
    // The networks to initialise, in order, and the default network list of every ad request.
    std::vector<AdNetworks> IncludedAdNetworks;
    ClassAdmob ClsAdmob;
    ClassUnity ClsUnity;

private:
    ClsSoAdTypes _clsSoAdTypes;
    int32_t sdkIndex = 0;
    bool _isDataLoaded = false;
    bool _isAdmobAdsInitializing = false;
    bool _isUnityAdsInitializing = false;
    bool isUnityBannerAdReady = false;
    bool isUnityInterstitialAdReady = false;
    bool isUnityRewardedAdLoading = false;
    bool isUnityRewardedAdReady = false;
    bool _isInterstitialAdLoading = false;
    bool _isRewardedAdLoading = false;
    bool _isRewardedAdFinished = false;
    DelegateShowBanner dlgShowBannerAd;

public:
    // Panels that make room for the banner: called with the requested position and true when a
    // banner is shown, and with false when it is hidden or destroyed.
    DelegateBannerAffectedPanels DlgBannerAffectedPanels;

private:
    std::vector<AdNetworks> _currentAdNetworks;
    BannerTypes _currentBannerType = BannerTypes::None;
    BannerTypes _targetBannerType = BannerTypes::None;
    int32_t _currentBannerWidth = 250;
    int32_t _currentBannerHeight = 250;
    BannerPositions _currentBannerPosition = BannerPositions::None;
    SdkBannerAnchor _unityBannerPosition = SdkBannerAnchor::TopLeft;
    bool isBannerAdLoading = false;
    bool isBannerAdReady = false;
    bool _wasBannerAdBeingShow = false;
    bool _isBannerAdShowing = false;
    // Coordinates of the latest Custom request, density-independent units.
    int32_t bannerPositionX = 0;
    int32_t bannerPositionY = 0;
    std::vector<AdNetworks> adNetworksToRecallAd;
    // The overlay, pause and full-page state.
    bool _isFullpageAdOn = false;
    bool _isLoadingUiOn = false;
    float _oldTimeScaleBeforeShowingAd = 1.0f;
    std::optional<engine::RoutineHandle> _handleAdLoadingCanvas;
    std::optional<engine::RoutineHandle> _handleBtnCloseCG;
    engine::RoutineHandle _fullpageAdDisplayedRecentlyHandle;
    bool _isFullpageAdDisplayedRecently = false;

    // The full-screen flows' state.
    std::vector<AdNetworks> interstitialAdNetworksToShow;
    std::vector<AdNetworks> interstitialSplashAdNetworksToShow;
    std::vector<AdNetworks> rewardedAdNetworksToShow;
    std::optional<std::vector<AdNetworks>> adNetworksToShowAfterLoad;
    DelegateShowInterstitial dlgShowInterstitialAd;
    DelegateShowInterstitialSplash dlgShowInterstitialSplashAd;
    DelegateShowRewarded dlgShowRewardedAd;
    DelegateLoadAndShowInterstitialAd dlgLoadAndShowInterstitialAd;
    DelegateLoadAndShowInterstitialSplashAd dlgLoadAndShowInterstitialSplashAd;
    DelegateLoadAndShowRewarded dlgLoadAndShowRewardedAd;
    bool _isInterstitialSplashAdLoading = false;
    // Told of every show as it is accepted, before anything else happens to it (tests).
    std::function<void(const std::shared_ptr<FullscreenShow>&)> _showAccepted;
    // The show holding the overlay, none between shows; the accepted shows waiting, by kind.
    std::shared_ptr<FullscreenShow> _currentShow;
    std::shared_ptr<FullscreenShow> _waitingShows[3];
    // The session's shows for pacing and caps (the ads settings asset's FullscreenPacing).
    FullscreenPacingState _pacing;
    static inline engine::RunStatic<uint64_t> _lastShowId{0};
    // The deadline routines of loads under way, by placement.
    std::map<std::string, engine::RoutineHandle> _loadDeadlines;

    // The scene change after an ad.
    std::optional<int32_t> _sceneAfterShow;  // due while a show held the screen
    bool _isLoadSceneAfterAdDisplay = false;
    int32_t _targetSceneId = 1;
    float _adReloadDelay = 0.0f;  // seconds of game time
    int32_t _attempts = 0;

    static const bool registered_;
};

}  // namespace VeltoAdScripts
