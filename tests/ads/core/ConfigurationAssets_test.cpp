/*
 * Checks the ad configuration assets: the values a fresh one holds, how the static accessors reach
 * shared assets through one root asset, how the device memory rows are reset, and how ad data is
 * saved and read back. Tests that call an Instance() accessor have an Engine alive first, while
 * the checks on defaults and on the memory rows construct the asset directly and use none. The
 * save tests meet in one record named "SO_AdsData", which is how a separately built asset sees
 * what the shared one wrote.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/core/AdResources.h"
#include "ads/core/ClassAdmob.h"
#include "ads/core/ClassUnity.h"
#include "ads/core/ProductInfo.h"
#include "ads/core/SO_AdNetworksManager.h"
#include "ads/core/SO_AdType.h"
#include "ads/core/SO_AdTypes.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsData.h"
#include "ads/core/SO_AdsManager.h"
#include "ads/core/SO_MainManager.h"
#include "engine/core/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;
using namespace VeltoAdScripts;

namespace {

TEST(ConfigurationAssets, NewAssetsAndRowsHoldTheirDefaults) {
    EXPECT_TRUE(SO_AdType().IsFullpageAd());

    // Size, minimum and maximum coincide in a default row, so it describes exactly 1024 until
    // someone edits it, and all eight ad kinds start out allowed.
    const SO_AdsManager::ClsDeviceMemory row;
    EXPECT_EQ(row.SizeInMbs, 1024);
    EXPECT_EQ(row.MinSizeInMbs, 1024);
    EXPECT_EQ(row.MaxSizeInMbs, 1024);
    EXPECT_TRUE(row.IsAppOpenAdAllowed && row.IsBannerAdAllowed && row.IsBannerRectAdAllowed &&
                row.IsInterstitialAdAllowed && row.IsInterstitialSplashAdAllowed && row.IsNativeAdAllowed &&
                row.IsRewardedAdAllowed && row.IsRewardedInterstitialAdAllowed);

    const SO_AdsManager rules;
    EXPECT_EQ(rules.EnmSDKInitializationMethod, EnmSDKInitializationMethods::PerFrame);
    // The f suffix matters: 0.1 has no exact binary form, so a float 0.1f does not equal the
    // double 0.1.
    EXPECT_EQ(rules.DelayBeforeInitializingNextSDK, 0.1f);
    EXPECT_EQ(rules.Name(), "SO_AdsManager");

    // The leading :: picks the class from the global namespace, which is also why its registered
    // name below has no namespace prefix.
    const ::ClassUnity unity;
    EXPECT_EQ(unity.BannerPosition, SdkBannerAnchor::TopCenter);
    EXPECT_EQ(unity.InterstitialAdPlacement, "Interstitial_Android");
    const ::ClassAdmob admob;
    EXPECT_EQ(admob.AdmobRewardInterstitialRequestRecallDelay, 5.0f);
    EXPECT_EQ(admob.AdmobAppOpenAdRequestAttemts, 3);

    // The designer form lists the fields in declaration order.
    const TypeInfo* info = TypeRegistry::Find("ClassUnity");
    ASSERT_NE(info, nullptr);
    std::string names;
    // Each name is followed by a space, so the expected text ends in one too. A single comparison
    // then covers names, count and order: adding, removing or moving a field of ClassUnity breaks
    // it.
    for (const FieldInfo* f : info->AllFields()) names += f->name + " ";
    EXPECT_EQ(names, "AppId IsAdsOn BannerPosition BannerAdPlacement InterstitialAdPlacement RewardedAdPlacement ");
}

TEST(ConfigurationAssets, AdTypesAreToldApartByIdentity) {
    Engine engine;
    const ClsSoAdTypes& set = SO_AdTypesManager::Instance()->SoAdTypes;
    ASSERT_NE(set.BannerAd, nullptr);
    ASSERT_NE(set.RewardedAd, nullptr);
    // Same contents, different assets.
    EXPECT_EQ(set.BannerAd->IsFullpageAd(), set.RewardedAd->IsFullpageAd());
    // Compares the addresses. The flag checked above is equal for both kinds, so code that needs
    // to know which kind it was given has to compare the assets themselves.
    EXPECT_NE(set.BannerAd, set.RewardedAd);
    // Every reader shares the one asset of each kind.
    EXPECT_EQ(SO_AdTypes::Instance()->SoAdTypes.RewardedAd, set.RewardedAd);
}

TEST(ConfigurationAssets, AccessorsGoThroughTheRootAssetAndShareIt) {
    Engine engine;
    SO_MainManager* root = SO_MainManager::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(SO_MainManager::Instance(), root);
    EXPECT_EQ(SO_AdsManager::Instance(), root->SoAdsManager.Get());
    EXPECT_EQ(SO_AdsData::Instance(), root->SoAdsData.Get());
    EXPECT_EQ(SO_AdNetworksManager::Instance(), root->SoAdNetworksManager.Get());
    EXPECT_EQ(SO_AdTypesManager::Instance(), root->SoAdTypesManager.Get());
    // The comparisons above would also hold if both sides were null, so this rules that out for
    // the ads manager.
    EXPECT_NE(SO_AdsManager::Instance(), nullptr);
}

TEST(ConfigurationAssets, WithoutTheRootAssetTheAccessorsGiveNone) {
    Engine engine;
    // Registers null under the root's name before the test asks for any asset, so no accessor can
    // answer with a root found earlier. The dependent accessors must then return null themselves
    // and not follow the missing root.
    AdResources::Provide("SO_MainManager", nullptr);
    EXPECT_EQ(SO_MainManager::Instance(), nullptr);
    EXPECT_EQ(SO_AdsManager::Instance(), nullptr);
    EXPECT_EQ(SO_AdsData::Instance(), nullptr);
}

TEST(ConfigurationAssets, ResetDeviceMemoryFiltersGivesTheThreeDefaultRows) {
    SO_AdsManager rules;
    // Five rows, one of them altered, make the reset prove two things: that it brings the list
    // down to three and that it rewrites rows that already exist.
    rules.deviceMemoryFilters.resize(5);
    rules.deviceMemoryFilters[0].IsBannerAdAllowed = false;
    rules.ResetDeviceMemoryFilters();
    ASSERT_EQ(rules.DeviceMemoryFilters().size(), 3u);
    const struct {
        const char* title;
        int size, min, max;
    } expected[] = {{"512 mb", 512, 300, 512}, {"1 gb", 1024, 700, 1024}, {"2 gb", 2048, 1500, 2048}};
    // In each expected row the maximum equals the size and the minimum lies below it. The ranges
    // do not touch: 600, for example, lies above the first row's 512 and below the second row's
    // 700.
    for (size_t i = 0; i < 3; i++) {
        const auto& row = rules.deviceMemoryFilters[i];
        EXPECT_EQ(row.Title, expected[i].title);
        EXPECT_EQ(row.SizeInMbs, expected[i].size);
        EXPECT_EQ(row.MinSizeInMbs, expected[i].min);
        EXPECT_EQ(row.MaxSizeInMbs, expected[i].max);
        EXPECT_TRUE(row.IsBannerAdAllowed);
    }
    rules.deviceMemoryFilters[1].IsNativeAdAllowed = false;
    rules.deviceMemoryFilters[2].IsRewardedAdAllowed = false;
    // Called by name, so the method must stay registered as "AllowAllAds". The two flags switched
    // off sit in different rows and belong to different ad kinds, which shows that the call
    // reaches past the first row and past a single flag.
    ASSERT_TRUE(TypeRegistry::Call(rules, "AllowAllAds"));
    EXPECT_TRUE(rules.deviceMemoryFilters[1].IsNativeAdAllowed);
    EXPECT_TRUE(rules.deviceMemoryFilters[2].IsRewardedAdAllowed);
}

TEST(ProductInfoIds, SampleIdsAreThePublishedOnes) {
    Engine engine;
    // An AdMob app id joins its two numbers with "~" and an ad unit id joins them with "/", so
    // mixing up the two sorts would show here.
    EXPECT_EQ(ProductInfo::ClsAdmob::AndroidIds::TestAppId(), "ca-app-pub-3940256099942544~3347511713");
    // The rectangle banner has no sample id of its own and reuses the plain banner's.
    EXPECT_EQ(ProductInfo::ClsAdmob::AndroidIds::TestBannerRectAdId(), ProductInfo::ClsAdmob::AndroidIds::TestBannerAdId());
    EXPECT_EQ(ProductInfo::ClsAdmob::IOSIds::TestRewardedInterstitialAdId(), "ca-app-pub-3940256099942544/6978759866");
    EXPECT_EQ(ProductInfo::Version, "0.0.1");
}

// Member order matters: the folder exists before the engine starts, and the engine before
// Instance() is called for data. Destruction runs in reverse, so the engine goes before the
// folder. GoogleTest builds a new fixture for each test.
struct AdsDataTest : ::testing::Test {
    TempDataFolder folder;
    Engine engine;
    SO_AdsData* data = SO_AdsData::Instance();
};

TEST_F(AdsDataTest, SavedUnderTheAssetsNameAndLoadedOncePerAsset) {
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->DB.Unity.has_value());
    data->DB.Unity->AppId = "saved id";
    data->DB.Data->IsAdsOn = false;
    data->FncSaveData();
    ASSERT_TRUE(SaveFile::Exists("SO_AdsData"));

    // A second asset that keeps its default name reads the same record. It starts without a Unity
    // section, as the next test shows, so "saved id" can only have come from the record.
    SO_AdsData fresh;
    fresh.FncLoadData();
    EXPECT_TRUE(fresh.IsDataLoaded);
    ASSERT_TRUE(fresh.DB.Unity.has_value());
    EXPECT_EQ(fresh.DB.Unity->AppId, "saved id");
    EXPECT_FALSE(fresh.DB.Data->IsAdsOn);

    // Loaded once: a later save is not read again.
    data->DB.Unity->AppId = "newer";
    // The record now holds "newer", but fresh already has IsDataLoaded set, so its second load
    // leaves "saved id" in place.
    data->FncSaveData();
    fresh.FncLoadData();
    EXPECT_EQ(fresh.DB.Unity->AppId, "saved id");
}

TEST_F(AdsDataTest, AnAssetAuthoredAsLoadedOrWithNothingSavedKeepsItsData) {
    data->DB.Unity->AppId = "authored";
    data->FncLoadData();  // nothing saved yet
    EXPECT_EQ(data->DB.Unity->AppId, "authored");

    // Written straight to the record so that there is something to find. The asset marked as
    // loaded must not read it: if it did, its Unity section would gain a value.
    SaveFile::Save("SO_AdsData", nlohmann::json{{"Unity", {{"AppId", "stored"}}}});
    SO_AdsData authored;
    authored.IsDataLoaded = true;
    authored.FncLoadData();
    EXPECT_FALSE(authored.DB.Unity.has_value());
}

TEST_F(AdsDataTest, AnUnreadableRecordKeepsTheAuthoredData) {
    data->DB.Unity->AppId = "authored";
    // AppId is text, so the number 42 cannot be read into it. The load must leave the section both
    // present and unchanged, neither emptied nor half filled.
    SaveFile::Save("SO_AdsData", nlohmann::json{{"Unity", {{"AppId", 42}}}});
    data->FncLoadData();
    ASSERT_TRUE(data->DB.Unity.has_value());
    EXPECT_EQ(data->DB.Unity->AppId, "authored");
}

}  // namespace
