/*
 * Answers the product-data getters with a copy of one string from the product settings. Every
 * getter passes pointers to members to one of two small helpers, which do the lookup, the null
 * test and the copy, so the getters hold no logic of their own. Nothing is cached: each call asks
 * ProductSettings::Current() again, so a getter called before an engine runs gives an empty string
 * and may give the real value later. A new getter also needs its field declared and registered in
 * ProductSettings.
 */
#include "ads/core/ProductInfo.h"

#include "ads/core/ProductSettings.h"

namespace {
// Copies out one top-level string of the settings. Member is deduced from the argument, a pointer
// to a std::string member, so Setting(&ProductSettings::CompanyName) reads settings->CompanyName.
template <class Member>
std::string Setting(Member member) {
    // Held in a local so that the settings stay alive until the string has been copied.
    auto settings = ProductSettings::Current();
    // shared_ptr has no ->* operator, so the object is dereferenced first and .* applied to it.
    // Null settings give an empty string, which a caller cannot tell from a field left empty.
    return settings ? (*settings).*member : std::string();
}
// The same lookup in two steps: platform picks one of the two sample records in the settings,
// member picks the string inside it. With AdmobSampleIos and TestBannerAdId it reads
// settings->AdmobSampleIos.TestBannerAdId.
template <class Member>
std::string AdmobSample(ProductSettings::AdmobSampleIds ProductSettings::*platform, Member member) {
    auto settings = ProductSettings::Current();
    return settings ? ((*settings).*platform).*member : std::string();
}
}  // namespace

std::string ProductInfo::CompanyName() {
    return Setting(&ProductSettings::CompanyName);
}
std::string ProductInfo::ProductName() {
    return Setting(&ProductSettings::ProductName);
}
std::string ProductInfo::PackageName() {
    return Setting(&ProductSettings::PackageName);
}

std::string ProductInfo::ClsLinks::RateUs() {
    return Setting(&ProductSettings::RateUsLink);
}
// Reads its own field and does not fall back to the Android link when that field is empty.
std::string ProductInfo::ClsLinks::RateUs_iOS() {
    return Setting(&ProductSettings::RateUsLinkIos);
}
std::string ProductInfo::ClsLinks::MoreGames() {
    return Setting(&ProductSettings::MoreGamesLink);
}
std::string ProductInfo::ClsLinks::PrivacyPolicy() {
    return Setting(&ProductSettings::PrivacyPolicyLink);
}

std::string ProductInfo::ClsUnity::AndroidIds::AppId() {
    return Setting(&ProductSettings::UnityGameId);
}
std::string ProductInfo::ClsUnity::AndroidIds::TestAppId() {
    return Setting(&ProductSettings::UnityTestGameId);
}
// Reads UnityTestGameId, as the Android getter does, so a change to that field changes both
// platforms.
std::string ProductInfo::ClsUnity::IOSIds::TestAppId() {
    return Setting(&ProductSettings::UnityTestGameId);
}

std::string ProductInfo::ClsAdmob::AndroidIds::TestAppId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestAppId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestAppOpenAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestAppOpenAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestBannerAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestBannerAdId);
}
// Reads a field of its own, though the built-in settings fill it with the same id as the plain
// banner.
std::string ProductInfo::ClsAdmob::AndroidIds::TestBannerRectAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestBannerRectAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestInterstitialAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestInterstitialAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestInterstitialVideoAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestInterstitialVideoAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestNativeAdvancedAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestNativeAdvancedAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestNativeAdvancedVideoAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestNativeAdvancedVideoAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestRewardedAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestRewardedAdId);
}
std::string ProductInfo::ClsAdmob::AndroidIds::TestRewardedInterstitialAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleAndroid,
                       &ProductSettings::AdmobSampleIds::TestRewardedInterstitialAdId);
}

// From here on only the platform pointer differs from the Android getters. A line that named
// AdmobSampleAndroid by mistake would still compile and return the Android id.
std::string ProductInfo::ClsAdmob::IOSIds::TestAppId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestAppId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestAppOpenAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestAppOpenAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestBannerAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestBannerAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestBannerRectAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestBannerRectAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestInterstitialAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestInterstitialAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestInterstitialVideoAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestInterstitialVideoAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestNativeAdvancedAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestNativeAdvancedAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestNativeAdvancedVideoAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestNativeAdvancedVideoAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestRewardedAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestRewardedAdId);
}
std::string ProductInfo::ClsAdmob::IOSIds::TestRewardedInterstitialAdId() {
    return AdmobSample(&ProductSettings::AdmobSampleIos,
                       &ProductSettings::AdmobSampleIds::TestRewardedInterstitialAdId);
}
