// Ad network initialisation: the strategies, the Unity initialiser and the SDK's initialisation
// callbacks.

#include <string>

#include "ads/core/AdsManager.h"
#include "ads/core/LogText.h"
#include "ads/core/ProductInfo.h"
#include "ads/core/SO_AdsManager.h"
#include "ads/core/Temp.h"
#include "engine/advertising/Advertisement.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Scheduler.h"
#include "scenes/SceneLoader.h"

namespace VeltoAdScripts {

namespace {

std::string PlatformName(engine::RuntimePlatform platform) {
    switch (platform) {
        case engine::RuntimePlatform::Android: return "Android";
        case engine::RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case engine::RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    }
    // Reached for any platform without a case above; the name is used only in the log.
    return "Unknown";
}

// A configured value wins; the test value goes in only where the field is empty.
void FillWhenEmpty(std::string& field, std::string_view testValue) {
    if (field.empty()) field = testValue;
}

}  // namespace

bool AdsManager::isInitializing() const { return _isAdmobAdsInitializing && _isUnityAdsInitializing; }

// Stops standard exceptions at this boundary and logs only the operation's name, not the
// exception's text. Changes the body made before the throw stay in place, and exceptions of other
// types pass through.
void AdsManager::RunGuarded(const char* operationName, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception&) {
        DebugLogError(std::string("Exception in ") + operationName + "()");
    }
}

void AdsManager::InitializeAdNetworks() {
    RunGuarded("InitializeAdNetworks", [this] {
        // Read before anything else, because the test ids and the SDK's test mode depend on it.
        IsDebugBuild = engine::Application::IsDebugBuild();
        Temp::IsDebugBuild = IsDebugBuild.Value();
        DebugLog("InitializeAdNetworks()");
        // With ads switched off there is nothing to wait for, so the splash screen must still be
        // sent on to the main menu.
        if (!_allowAds || !IsAdsAllowedInFirebase) {
            LoadMainMenuFromSplashLater();
            return;
        }
        if (_hasNoInternet()) {
            if (ShowAppOpenAd) LoadMainMenuFromSplashLater();
            return;
        }
        if (isInitialized()) return;
        SO_AdsManager* rules = SO_AdsManager::Instance();
        // Caught by the surrounding RunGuarded, so a missing asset ends in an error log with no
        // network initialised.
        if (!rules) throw engine::MissingReferenceError("The ad rules asset (SO_AdsManager) is missing");
        switch (rules->EnmSDKInitializationMethod) {
            case EnmSDKInitializationMethods::Sequential: RunBoundToSelf(InitializeSequentially()); break;
            case EnmSDKInitializationMethods::PerFrame: RunBoundToSelf(InitializePerFrame()); break;
            case EnmSDKInitializationMethods::TimeBased: RunBoundToSelf(InitializeWithTimeDelay()); break;
            default:
                // Any other method starts all networks within this one call, without a wait and
                // without touching sdkIndex.
                for (size_t i = 0; i < IncludedAdNetworks.size(); i++) InitializeNextSDK(static_cast<int32_t>(i));
                break;
        }
    });
}

void AdsManager::LoadMainMenuFromSplashLater() {
    engine::Scheduler::Run(DelayedMethodViaSched([] { SceneLoader::Instance()->FncLoadMainMenuFromSplash(false); }, 2.0f),
                           &GetGameObject());
}

void AdsManager::InitializeNextSDK(int32_t i) {
    // Tested again for each network, since the connection can drop between the steps of a
    // spread-out initialisation.
    if (_hasNoInternet()) {
        if (ShowAppOpenAd) LoadMainMenuFromSplashLater();
        return;
    }
    // An index outside the list makes at() throw instead of reading past the end;
    // InitializationStep checks the range beforehand.
    switch (IncludedAdNetworks.at(static_cast<size_t>(i))) {
        case AdNetworks::Unity: InitializeUnityAds(); break;
        case AdNetworks::Admob:  // no initialiser in this system
        case AdNetworks::None: break;
    }
}

void AdsManager::RunBoundToSelf(engine::Routine routine) { engine::Scheduler::Run(std::move(routine), &GetGameObject()); }

// Handles one network, then starts a fresh routine of the same strategy for the next. With three
// networks sdkIndex goes 0, 1, 2, and the third step raises it to 3 and starts nothing more. The
// parameters are taken by value because the coroutine outlives the call that created it, and
// references could dangle.
engine::Routine AdsManager::InitializationStep(std::function<SdkWait()> wait, engine::Routine (AdsManager::*next)()) {
    if (sdkIndex >= static_cast<int32_t>(IncludedAdNetworks.size())) co_return;
    InitializeNextSDK(sdkIndex);
    co_await wait();
    // Raised only after the wait, so during it the index still names the network just started. If
    // wait() throws, the index stays and the chain ends there.
    sdkIndex++;
    if (sdkIndex < static_cast<int32_t>(IncludedAdNetworks.size())) RunBoundToSelf((this->*next)());
}

engine::Routine AdsManager::InitializePerFrame() {
    return InitializationStep([] { return engine::NextFrame(); }, &AdsManager::InitializePerFrame);
}

engine::Routine AdsManager::InitializeWithTimeDelay() {
    return InitializationStep(
        [] {
            // Read at each step, so that a change of the rules asset applies to the next network.
            SO_AdsManager* rules = SO_AdsManager::Instance();
            if (!rules) throw engine::MissingReferenceError("The ad rules asset (SO_AdsManager) is missing");
            return engine::WaitForSeconds(rules->DelayBeforeInitializingNextSDK);
        },
        &AdsManager::InitializeWithTimeDelay);
}

// The wait is on InitializeAdSdk's routine, which ends after one frame; the SDK's completion
// callback plays no part in it.
engine::Routine AdsManager::InitializeSequentially() {
    return InitializationStep(
        [this] { return engine::WaitUntilDone(engine::Scheduler::Run(InitializeAdSdk(), &GetGameObject())); },
        &AdsManager::InitializeSequentially);
}

engine::Routine AdsManager::InitializeAdSdk() { co_await engine::NextFrame(); }

void AdsManager::InitializeUnityAds() {
    RunGuarded("InitializeUnityAds", [this] {
        if (!ClsUnity.IsAdsOn) return;
        // Set before Initialize, so that a completion that arrives early is not overwritten by a
        // late true.
        _isUnityAdsInitializing = true;
        // Must precede Initialize, which receives the AppId that this call may fill in.
        GetUnityAdIds();
        if (engine::Advertisement::IsSupported())
            DebugLog(PlatformName(engine::Application::Platform()) + " supported by Advertisement");
        DebugLog(std::string("Initialize Unity Ads - isDebugBuild:  ") + TrueFalse(IsDebugBuild));
        // Debug builds always initialise in test mode, release builds never.
        engine::Advertisement::Initialize(ClsUnity.AppId, IsDebugBuild, this);
    });
}

// Release builds return at once and keep the configured ids, even empty ones.
void AdsManager::GetUnityAdIds() {
    if (!IsDebugBuild) return;
    using Ids = ProductInfo::ClsUnity::AndroidIds;
    FillWhenEmpty(ClsUnity.AppId, Ids::TestAppId());
    FillWhenEmpty(ClsUnity.BannerAdPlacement, Ids::Test_BannerAd);
    FillWhenEmpty(ClsUnity.InterstitialAdPlacement, Ids::Test_InterstitialAd);
    FillWhenEmpty(ClsUnity.RewardedAdPlacement, Ids::Test_RewardedAd);
}

void AdsManager::OnInitializationComplete() {
    // The state changes and loads go through ExecuteInUpdate instead of running directly in the
    // SDK's callback.
    ExecuteInUpdate([this] {
        DebugLog(std::string(70, '-') + " Unity Initialization Success - isDebugBuild:  " + TrueFalse(IsDebugBuild));
        _isUnityAdsInitializing = false;
        _isUnityAdsInitialized = true;
        // The rewarded setting counts only when the interstitial one is on too: with interstitial
        // off and rewarded on, neither is loaded here.
        if (AutoLoadInterstitialAdsAtInitialize) {
            LoadUnityInterstitialAd();
            if (AutoLoadRewardedAdAtInitialize) LoadUnityRewardedAd();
        }
    });
}

void AdsManager::OnInitializationFailed(engine::AdInitializationError error, const std::string& message) {
    // The message is captured by copy, because the caller's string may be gone by the time the
    // body runs.
    ExecuteInUpdate([this, error, message] {
        DebugLog("Init Failed: [" + std::string(engine::NameOf(error)) + "]: " + message);
    });
}

}  // namespace VeltoAdScripts
