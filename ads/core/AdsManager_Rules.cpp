// The permission rules of the ads manager: the one gate that every ad load and show passes.

#include "ads/core/AdsManager.h"

#include <string>
#include <typeinfo>  // typeid, for the asset's class name

#include "ads/core/LogText.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/data/TypeRegistry.h"

namespace VeltoAdScripts {

namespace {

// An asset's text form: its name and its class.
std::string TextOf(const SO_AdType& asset) {
    return asset.Name() + " (" + engine::TypeRegistry::NameOf(typeid(asset)) + ")";
}

}  // namespace

bool AdsManager::AllowAds() const { return _allowAds && IsAdsAllowedInFirebase; }

bool AdsManager::isAdmobAdsInitialized() { return _isAdmobInitialized->value_or(false); }

bool AdsManager::isInitialized() { return isAdmobAdsInitialized() || _isUnityAdsInitialized; }

bool AdsManager::_hasNoInternet() {
    return engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable;
}

const char* TextOf(AdRefusal refusal) {
    switch (refusal) {
        case AdRefusal::AdsOff: return "Ads not allowed.";
        case AdRefusal::NoInternet: return "No internet.";
        case AdRefusal::NotInitialized: return "Initialization not complete yet.";
        case AdRefusal::NoPlacement: return "Ad Id is empty.";
        case AdRefusal::NotOnThisDevice: return "Ad type not allowed on this device.";
        case AdRefusal::None: break;
    }
    return "";
}

bool AdsManager::IsAdAllowed(const engine::Ref<SO_AdType>& soAdType) {
    const AdRefusal refusal = CheckAdRules(soAdType, true);
    // A request refused for the initialisation starts it again.
    if (refusal == AdRefusal::NotInitialized) InitializeAdNetworks();
    return refusal == AdRefusal::None;
}

AdRefusal AdsManager::CheckAdPermission(const engine::Ref<SO_AdType>& soAdType) const {
    return CheckAdRules(soAdType, false);
}

AdRefusal AdsManager::CheckAdRules(const engine::Ref<SO_AdType>& soAdType, bool trace) const {
    // The order is part of the contract: a request refused at one step performs none of the later
    // ones, so ads switched off never start an initialisation.
    if (!AllowAds()) {
        if (trace) DebugLog("Ads not allowed.");
        return AdRefusal::AdsOff;
    }
    if (_hasNoInternet()) {
        if (trace) DebugLog("No internet.");
        return AdRefusal::NoInternet;
    }
    if (!isInitialized()) {
        if (trace) DebugLog("IsAdAllowed:  Initialization not complete yet, return.");
        return AdRefusal::NotInitialized;
    }
    const std::string* placement = PlacementOf(soAdType);
    if (trace ? IsThisAdIdEmpty(soAdType) : !placement || placement->empty()) {
        if (trace) DebugLog("Ad Id is empty.");
        return AdRefusal::NoPlacement;
    }
    SO_AdsManager* rules = SO_AdsManager::Instance();
    if (!rules) throw engine::MissingReferenceError("The ad rules asset (SO_AdsManager) is missing");
    if (!trace) return rules->IsAdAllowedOnCurrentDeviceQuietly(soAdType) ? AdRefusal::None : AdRefusal::NotOnThisDevice;
    // A type with a placement is one of the set, so never none here.
    const std::string text = TextOf(soAdType.Checked());
    if (rules->IsAdAllowedOnCurrentDevice(soAdType)) {
        DebugLog("IsAdAllowed().adType:  " + text + ":  " + TrueFalse(true));
        return AdRefusal::None;
    }
    DebugLog("IsAdAllowed():  " + text + ". Ad type not allowed on this device.");
    return AdRefusal::NotOnThisDevice;
}

const std::string* AdsManager::PlacementOf(const engine::Ref<SO_AdType>& soAdType) const {
    using Kind = ClsSoAdTypes::Kind;
    switch (_clsSoAdTypes.KindOf(soAdType.Get())) {
        // App-open requests show the interstitial placement.
        case Kind::AppOpenAd:
        case Kind::InterstitialAd:
        case Kind::InterstitialSplashAd: return &ClsUnity.InterstitialAdPlacement;
        case Kind::BannerAd:
        case Kind::BannerRectAd: return &ClsUnity.BannerAdPlacement;
        case Kind::RewardedAd:
        case Kind::RewardedInterstitialAd: return &ClsUnity.RewardedAdPlacement;
        case Kind::NativeAd:
        case Kind::Other: break;
    }
    return nullptr;
}

bool AdsManager::IsThisAdIdEmpty(const engine::Ref<SO_AdType>& _soAdType) const {
    const std::string* placement = PlacementOf(_soAdType);
    const bool isEmpty = !placement || placement->empty();
    const SO_AdType* asset = _soAdType.Get();
    DebugLogWarning("IsAdIdPresent:  " + (asset ? asset->Name() : std::string("None")) + ":  " + TrueFalse(!isEmpty));
    return isEmpty;
}

}  // namespace VeltoAdScripts
