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

bool AdsManager::IsAdAllowed(const engine::Ref<SO_AdType>& soAdType) {
    // The order is part of the contract: a request refused at one step performs none of the later
    // ones, so ads switched off never start an initialisation.
    if (!AllowAds()) {
        DebugLog("Ads not allowed.");
        return false;
    }
    if (_hasNoInternet()) {
        DebugLog("No internet.");
        return false;
    }
    if (!isInitialized()) {
        DebugLog("IsAdAllowed:  Initialization not complete yet, return.");
        InitializeAdNetworks();
        return false;
    }
    if (IsThisAdIdEmpty(soAdType)) {
        DebugLog("Ad Id is empty.");
        return false;
    }
    SO_AdsManager* rules = SO_AdsManager::Instance();
    if (!rules) throw engine::MissingReferenceError("The ad rules asset (SO_AdsManager) is missing");
    // A type with a placement is one of the set, so never none here.
    const std::string text = TextOf(soAdType.Checked());
    if (rules->IsAdAllowedOnCurrentDevice(soAdType)) {
        DebugLog("IsAdAllowed().adType:  " + text + ":  " + TrueFalse(true));
        return true;
    }
    DebugLog("IsAdAllowed():  " + text + ". Ad type not allowed on this device.");
    return false;
}

bool AdsManager::IsThisAdIdEmpty(const engine::Ref<SO_AdType>& _soAdType) {
    using Kind = ClsSoAdTypes::Kind;
    const std::string* placement = nullptr;
    switch (_clsSoAdTypes.KindOf(_soAdType.Get())) {
        // App-open requests show the interstitial placement.
        case Kind::AppOpenAd:
        case Kind::InterstitialAd:
        case Kind::InterstitialSplashAd: placement = &ClsUnity.InterstitialAdPlacement; break;
        case Kind::BannerAd:
        case Kind::BannerRectAd: placement = &ClsUnity.BannerAdPlacement; break;
        case Kind::RewardedAd:
        case Kind::RewardedInterstitialAd: placement = &ClsUnity.RewardedAdPlacement; break;
        case Kind::NativeAd:
        case Kind::Other: break;
    }
    const bool isEmpty = !placement || placement->empty();
    const SO_AdType* asset = _soAdType.Get();
    DebugLogWarning("IsAdIdPresent:  " + (asset ? asset->Name() : std::string("None")) + ":  " + TrueFalse(!isEmpty));
    return isEmpty;
}

}  // namespace VeltoAdScripts
