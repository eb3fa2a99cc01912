/*
 * Holds the manager's life cycle and the services its other parts lean on: creation on demand,
 * removal of duplicates, the one-time start sequence, the queue that carries work to the main
 * thread, saved records, debug-only logging, delayed routines and registration with the engine.
 * Instance instantiates the template, whose Awake claims the slot and moves the object under a
 * holder that survives scene loads; Start then hides the overlay, copies the ad types and
 * initialises the networks. Work from other threads waits in jobs until Update runs it. Once the
 * application quits, the slot is cleared and Instance creates nothing more.
 */
#include "ads/core/AdsManager.h"

#include <iterator>
#include <utility>

#include "ads/core/AdFieldRanges.h"
#include "ads/core/DelayedCall.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_MainManager.h"
#include "ads/core/Temp.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Register.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace VeltoAdScripts {

namespace {
constexpr const char* kHolderName = "AdsManagerHolder";
// Keys of the saved records: with a changed key, FncLoadData no longer finds what earlier runs
// saved under the old one.
constexpr const char* kAdmobKey = "ClsAdmob";
constexpr const char* kUnityKey = "ClsUnity";
}  // namespace

// Returns null once the application is quitting, without the root asset, or when the template
// yields no copy, so callers must check. A failed creation is not remembered: the next call tries
// again.
AdsManager* AdsManager::Instance() {
    if (!_instance->Get() && !_isApplicationQuitting) {
        SO_MainManager* root = SO_MainManager::Instance();
        if (!root) return nullptr;
        // The copy's creation step runs inside the instantiation and may already claim the slot;
        // the copy's own component is stored either way.
        engine::GameObject* copy = root->InstantiateAdsManager();
        _instance = copy ? copy->GetComponent<AdsManager>() : nullptr;
    }
    return _instance->Get();
}

int AdsManager::CurrentSceneBuildIndex() { return Temp::CurrentSceneBuildIndex(); }

void AdsManager::Awake() {
    // Comes before the first log line, because DebugLog and its siblings drop everything while the
    // flag is false.
    IsDebugBuild = engine::Application::IsDebugBuild();
    Temp::IsDebugBuild = IsDebugBuild.Value();
    if (!Enabled()) return;
    if (!_instance->Get()) _instance = this;
    InitializeSelf();
}

void AdsManager::InitializeSelf() {
    try {
        if (isSingleInstanceEnsured) return;
        SetParent(std::string(kHolderName));
        engine::GameObject& self = GetGameObject();
        engine::GameObject* parent = self.Parent();
        if (!parent) {
            engine::GameObject::DontDestroyOnLoad(&self);
        } else {
            engine::GameObject::DontDestroyOnLoad(parent);
            // A later manager is the holder's second child. It goes at once, inside its own
            // creation step, so that it never starts: its start sequence would resume the game and
            // initialise the networks again with a listener about to disappear.
            engine::Transform& holder = parent->GetTransform();
            if (holder.ChildCount() >= 2) engine::GameObject::DestroyImmediate(&holder.GetChild(1).GetGameObject());
        }
        isSingleInstanceEnsured = true;
    } catch (const std::exception&) {
        // The exception ends here so that Awake completes; outside debug builds even this line is
        // not written.
        DebugLogError("Exception in InitializeSelf()");
    }
}

void AdsManager::SetParent(const std::optional<std::string>& parentGOName) {
    try {
        if (!parentGOName || _isApplicationQuitting) return;
        // An existing holder is reused: a fresh one per manager would give each a single child,
        // and the count in InitializeSelf would not reach two.
        engine::GameObject* parent = engine::GameObject::Find(*parentGOName);
        if (!parent) parent = engine::GameObject::Create(*parentGOName);
        GetTransform().SetParent(&parent->GetTransform());
        DebugLog("Parent is " + *parentGOName);
    } catch (const std::exception&) {
        DebugLogError("Exception in SetParent()");
    }
}

void AdsManager::Start() { RunStartSequenceOnce(); }

// Reached from Start or from an earlier FncInitializeAdNetworks, whichever comes first; once
// isStarted is set, a later call does nothing.
void AdsManager::RunStartSequenceOnce() {
    if (!Enabled() || isStarted) return;
    HideLoadingUi();
    SO_AdTypesManager* adTypes = SO_AdTypesManager::Instance();
    if (!adTypes) throw engine::MissingReferenceError("The ad types asset (SO_AdTypesManager) is missing");
    _clsSoAdTypes = adTypes->SoAdTypes;
    InitializeAdNetworks();
    // Set last, so a start that threw for the missing asset can run again.
    isStarted = true;
}

// On a manager already started the first call returns at once and the second tries the
// initialisation anew. A disabled manager skips the start sequence but still reaches
// InitializeAdNetworks.
void AdsManager::FncInitializeAdNetworks() {
    RunStartSequenceOnce();
    InitializeAdNetworks();
}

// A call on the main thread runs its job at once, ahead of jobs other threads have queued, and an
// exception from it reaches the caller. A null job from another thread is queued and dropped later
// by RunJobs.
void AdsManager::ExecuteInUpdate(std::function<void()> newJob) {
    if (std::this_thread::get_id() != mainThread()) {
        std::lock_guard lock(jobsMutex_);
        jobs.push_back(std::move(newJob));
        return;
    }
    if (newJob) newJob();
}

void AdsManager::Update() { RunJobs(); }

// Takes the whole queue in one swap, so jobs that other threads hand over while the batch runs
// wait for the next frame and cannot keep this loop going.
void AdsManager::RunJobs() {
    {
        // The usual frame has nothing handed over; a deque allocates even when empty.
        std::lock_guard lock(jobsMutex_);
        // Letting go of the lock between this test and the swap loses nothing: other threads just
        // append, and the main thread alone takes.
        if (jobs.empty()) return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(jobsMutex_);
        batch.swap(jobs);
    }
    // Outside the lock: a job may hand over more work, and other threads must not wait for it.
    while (!batch.empty()) {
        std::function<void()> job = std::move(batch.front());
        // Taken off the batch before it runs, so that a job that throws is not repeated. With A, B
        // and C queued, B throwing and D arriving meanwhile, the next frame runs C and then D.
        batch.pop_front();
        if (!job) continue;
        try {
            job();
        } catch (...) {
            // The rest of the batch goes back to the front, ahead of anything appended meanwhile,
            // for the next frame; the failure itself is the frame's to report.
            std::lock_guard lock(jobsMutex_);
            jobs.insert(jobs.begin(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
            throw;
        }
    }
}

// The slot is cleared and the flag set together: with an empty slot alone, the next Instance call
// would create a manager during shutdown.
void AdsManager::OnApplicationQuit() {
    _instance = engine::Ref<AdsManager>();
    _isApplicationQuitting = true;
    _isDataLoaded = false;
}

void AdsManager::FncSaveData() {
    engine::SaveFile::Save(kAdmobKey, ClsAdmob);
    engine::SaveFile::Save(kUnityKey, ClsUnity);
}

void AdsManager::FncLoadData() {
    if (_isDataLoaded) return;
    // Marked before the reads, so a load that throws is not tried again, and a later call cannot
    // overwrite changes made since the first.
    _isDataLoaded = true;
    if (engine::SaveFile::Exists(kAdmobKey)) ClsAdmob = engine::SaveFile::Load(kAdmobKey, ClsAdmob);
    if (engine::SaveFile::Exists(kUnityKey)) ClsUnity = engine::SaveFile::Load(kUnityKey, ClsUnity);
}

void AdsManager::DebugLog(const std::string& msg) {
    if (IsDebugBuild) engine::Log::Info(msg);
}

void AdsManager::DebugLogWarning(const std::string& msg) {
    if (IsDebugBuild) engine::Log::Warning(msg);
}

// Errors are gated like the rest, so failures caught in InitializeSelf and SetParent leave no
// trace outside debug builds.
void AdsManager::DebugLogError(const std::string& msg) {
    if (IsDebugBuild) engine::Log::Error(msg);
}

// Builds the routine without starting it. The wait counts game time, which stands still while an
// ad holds the time scale at 0; work that must happen during that pause needs
// DelayedFunctionRealtime.
engine::Routine AdsManager::DelayedFunction(std::function<void()> fnc, float delay) {
    return DelayedCall(engine::WaitForSeconds(delay), std::move(fnc));
}

engine::Routine AdsManager::DelayedFunctionRealtime(std::function<void()> fnc, float delay) {
    return DelayedCall(engine::WaitForSecondsRealtime(delay), std::move(fnc));
}

engine::Routine AdsManager::DelayedFunctionUntil(std::function<void()> fnc, std::function<bool()> condition) {
    return DelayedCall(engine::WaitUntil(std::move(condition)), std::move(fnc));
}

engine::Routine AdsManager::DelayedMethodViaSched(std::function<void()> method, float delay) {
    return DelayedCall(engine::WaitForSeconds(delay), std::move(method));
}

engine::Routine AdsManager::DelayMethodForOneFrameViaSched(std::function<void()> method) {
    return DelayedCall(engine::NextFrame(), std::move(method));
}

// Runs during static initialisation, before a manager exists. As a member's initialiser the lambda
// can reach the private fields it names. A Range applies to the Field right before it:
// Delay_ShowBtnClose, for example, may be set from 0 to 3600 seconds.
const bool AdsManager::registered_ = [] {
    engine::RegisterRecord<ClsCanvases>("VeltoAdScripts.AdsManager.ClsCanvases")
        .Field("Loading", &ClsCanvases::Loading)
        .Field("CanShowBtnClose", &ClsCanvases::CanShowBtnClose)
        .Field("BtnCloseAdLoadingPnl", &ClsCanvases::BtnCloseAdLoadingPnl)
        .Field("Delay_ShowBtnClose", &ClsCanvases::Delay_ShowBtnClose)
        .Range(kSecondsRange)
        .Field("Delay_HideAdLoadingPnl", &ClsCanvases::Delay_HideAdLoadingPnl)
        .Range(kSecondsRange);
    engine::RegisterRecord<ClsUi>("VeltoAdScripts.AdsManager.ClsUi").Field("Canvases", &ClsUi::Canvases);
    // Operations are registered by name. FncShowNativeAd has two overloads, so a cast picks the
    // one without arguments.
    engine::RegisterComponent<AdsManager>("VeltoAdScripts.AdsManager")
        .Field("isSingleInstanceEnsured", &AdsManager::isSingleInstanceEnsured)
        .Field("isStarted", &AdsManager::isStarted)
        .Field("Ui", &AdsManager::Ui)
        .Field("CanShowLoadingUi", &AdsManager::CanShowLoadingUi)
        .Field("_allowAds", &AdsManager::_allowAds)
        .Field("IsAdsAllowedInFirebase", &AdsManager::IsAdsAllowedInFirebase)
        .Field("_isFullpageAdCooldownComplete", &AdsManager::_isFullpageAdCooldownComplete)
        .Field("_fullpageAdCooldownDelay", &AdsManager::_fullpageAdCooldownDelay)
        .Range(kSecondsRange)
        .Field("ShowAppOpenAd", &AdsManager::ShowAppOpenAd)
        .Field("AutoLoadInterstitialAdsAtInitialize", &AdsManager::AutoLoadInterstitialAdsAtInitialize)
        .Field("AutoLoadRewardedAdAtInitialize", &AdsManager::AutoLoadRewardedAdAtInitialize)
        .Field("AutoReloadFullscreenAds", &AdsManager::AutoReloadFullscreenAds)
        .Field("IncludedAdNetworks", &AdsManager::IncludedAdNetworks)
        .Field("ClsAdmob", &AdsManager::ClsAdmob)
        .Field("ClsUnity", &AdsManager::ClsUnity)
        .Field("_clsSoAdTypes", &AdsManager::_clsSoAdTypes)
        .Field("sdkIndex", &AdsManager::sdkIndex)
        .Field("_isDataLoaded", &AdsManager::_isDataLoaded)
        .Field("_isAdmobAdsInitializing", &AdsManager::_isAdmobAdsInitializing)
        .Field("_isUnityAdsInitializing", &AdsManager::_isUnityAdsInitializing)
        .Field("isUnityBannerAdReady", &AdsManager::isUnityBannerAdReady)
        .Field("isUnityInterstitialAdReady", &AdsManager::isUnityInterstitialAdReady)
        .Field("isUnityRewardedAdLoading", &AdsManager::isUnityRewardedAdLoading)
        .Field("isUnityRewardedAdReady", &AdsManager::isUnityRewardedAdReady)
        .Field("_isInterstitialAdLoading", &AdsManager::_isInterstitialAdLoading)
        .Field("_isRewardedAdLoading", &AdsManager::_isRewardedAdLoading)
        .Field("_isRewardedAdFinished", &AdsManager::_isRewardedAdFinished)
        .Field("_currentAdNetworks", &AdsManager::_currentAdNetworks)
        .Field("_currentBannerType", &AdsManager::_currentBannerType)
        .Field("_targetBannerType", &AdsManager::_targetBannerType)
        .Field("_currentBannerWidth", &AdsManager::_currentBannerWidth)
        .Field("_currentBannerHeight", &AdsManager::_currentBannerHeight)
        .Field("_currentBannerPosition", &AdsManager::_currentBannerPosition)
        .Field("_unityBannerPosition", &AdsManager::_unityBannerPosition)
        .Field("isBannerAdLoading", &AdsManager::isBannerAdLoading)
        .Field("isBannerAdReady", &AdsManager::isBannerAdReady)
        .Field("_wasBannerAdBeingShow", &AdsManager::_wasBannerAdBeingShow)
        .Field("_isBannerAdShowing", &AdsManager::_isBannerAdShowing)
        .Field("bannerPositionX", &AdsManager::bannerPositionX)
        .Field("bannerPositionY", &AdsManager::bannerPositionY)
        .Field("adNetworksToRecallAd", &AdsManager::adNetworksToRecallAd)
        .Field("_isFullpageAdOn", &AdsManager::_isFullpageAdOn)
        .Field("_isLoadingUiOn", &AdsManager::_isLoadingUiOn)
        .Field("_oldTimeScaleBeforeShowingAd", &AdsManager::_oldTimeScaleBeforeShowingAd)
        .Field("_isFullpageAdDisplayedRecently", &AdsManager::_isFullpageAdDisplayedRecently)
        .Field("_isInterstitialSplashAdLoading", &AdsManager::_isInterstitialSplashAdLoading)
        .Field("_isLoadSceneAfterAdDisplay", &AdsManager::_isLoadSceneAfterAdDisplay)
        .Field("_targetSceneId", &AdsManager::_targetSceneId)
        .Field("_adReloadDelay", &AdsManager::_adReloadDelay)
        .Range(kSecondsRange)
        .Field("_attempts", &AdsManager::_attempts)
        .Range(kAttemptsRange)
        .Field("LoadTimeoutSeconds", &AdsManager::LoadTimeoutSeconds)
        .Range(kSecondsRange)
        .Field("ShowTimeoutSeconds", &AdsManager::ShowTimeoutSeconds)
        .Range(kSecondsRange)
        .Operation("FncInitializeAdNetworks", &AdsManager::FncInitializeAdNetworks)
        .Operation("FncSaveData", &AdsManager::FncSaveData)
        .Operation("FncLoadData", &AdsManager::FncLoadData)
        .Operation("FncHideBanner", &AdsManager::FncHideBanner)
        .Operation("FncDestroyBanner", &AdsManager::FncDestroyBanner)
        .Operation("FncFullpageAdCalled", &AdsManager::FncFullpageAdCalled)
        .Operation("FncShowNativeAd", static_cast<void (AdsManager::*)()>(&AdsManager::FncShowNativeAd))
        .Operation("FncLoadAndShowNativeAd", &AdsManager::FncLoadAndShowNativeAd)
        .Operation("FncHideNativeAd", &AdsManager::FncHideNativeAd)
        .Operation("FncDestroyNativeAd", &AdsManager::FncDestroyNativeAd)
        // The overlay's close button: it ends the wait for an ad, never an ad on screen, whose end
        // takes the overlay down.
        .Operation("HideLoadingUi", +[](AdsManager& m) {
            // HideLoadingUi by itself has no such test: called during a show, it would also undo
            // the game's pause. A show waiting for a load or a retry is not in _currentShow and
            // does not block the button.
            if (!m._currentShow) m.HideLoadingUi();
        });
    return true;
}();

}  // namespace VeltoAdScripts
