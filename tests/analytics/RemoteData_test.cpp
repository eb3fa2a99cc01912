/*
 * Checks how two data assets keep their state: SO_Firebase stores its record in a save file under
 * the asset's name, and SO_Reward counts ad requests up to a required number. The record tests
 * compare whole JSON forms with a freshly built record, so a member lost on the way shows up. The
 * reward tests set fields by their designer names, send requests, and follow the count and the log
 * lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/SO_Firebase.h"
#include "analytics/SO_Reward.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DesignerFields.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/AdFixtureResources.h"

using namespace engine;
using namespace VeltoScripts;
using nlohmann::json;

namespace {

// Keeps the lines in the order written, so a test can check their sequence as well as their text.
std::vector<std::string> InfoLines(const LogCapture& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Info) lines.push_back(line.text);
    return lines;
}

// Builds the expected record from the struct's own initialisers, so it follows any change to them.
// ANewRecordHoldsItsDefaults pins the values themselves.
json DefaultRecord() {
    return SO_Firebase::ClsDB();
}

struct RemoteConfigTest : ::testing::Test {
    testsupport::ResourceStoreScope resources;
    TempDataFolder folder;
    LogCapture log;
    Engine engine;
    SO_Firebase asset;
};

TEST_F(RemoteConfigTest, ANewRecordHoldsItsDefaults) {
    const SO_Firebase::ClsDB db;
    EXPECT_EQ(db.Version, 0.0f);
    EXPECT_TRUE(db.IsAdsOn);
    EXPECT_EQ(db.Reward, 0.0f);
    // The joined text is empty only if all four strings are.
    EXPECT_EQ(db.InGameMsg + db.RateUs + db.MoreGames + db.PrivacyPolicy, "");
    const json switches = json(db)["AdSdkBools"];
    // Without the size check, a missing or shortened set of switches would pass the loop below.
    EXPECT_EQ(switches.size(), 12u);
    for (const auto& [name, on] : switches.items()) EXPECT_EQ(on, true) << name;
}

TEST_F(RemoteConfigTest, AFreshDeviceStoresTheDefaultRecordAndTheNextLoadFindsIt) {
    asset.DB.IsAdsOn = false;  // not saved: a fresh device has nothing stored
    asset.FncLoadData();
    EXPECT_TRUE(log.Has(LogLevel::Info, "DB missing"));
    EXPECT_FALSE(log.Has(LogLevel::Info, "DB found"));
    ASSERT_TRUE(SaveFile::Exists("SO_Firebase"));
    // The fallback is a null JSON value, so a missing record could not be mistaken for the default
    // one.
    EXPECT_EQ(SaveFile::Load("SO_Firebase", json()), DefaultRecord());
    EXPECT_TRUE(asset.DB.IsAdsOn);

    // Cleared so that the second load is judged by its own line; it finds the record that the
    // first load stored.
    log.Clear();
    asset.FncLoadData();
    EXPECT_TRUE(log.Has(LogLevel::Info, "DB found"));
    EXPECT_FALSE(log.Has(LogLevel::Info, "DB missing"));
}

TEST_F(RemoteConfigTest, ASavedRecordIsLoadedWhole) {
    // The values set here differ from the defaults, so one that was not saved would come back as
    // its default and fail the comparison. Both 1.25 and 250.5 are exact in a float, which makes
    // exact equality fair.
    asset.DB.Version = 1.25f;
    asset.DB.IsAdsOn = false;
    asset.DB.AdSdkBools.IsAdmobNativeAdOn = false;
    asset.DB.AdSdkBools.IsUnityAdsOn = false;
    asset.DB.InGameMsg = "Double coins today";
    asset.DB.Reward = 250.5f;
    asset.DB.RateUs = "https://example.com/rate";
    asset.DB.MoreGames = "https://example.com/more";
    asset.DB.PrivacyPolicy = "https://example.com/privacy";
    asset.FncSaveData();

    SO_Firebase reloaded;
    reloaded.FncLoadData();
    EXPECT_EQ(json(reloaded.DB), json(asset.DB));
    EXPECT_EQ(reloaded.DB.Version, 1.25f);
    EXPECT_FALSE(reloaded.DB.AdSdkBools.IsUnityAdsOn);
    EXPECT_TRUE(reloaded.DB.AdSdkBools.IsAdmobAdsOn);
}

TEST_F(RemoteConfigTest, MembersMissingFromTheStoredRecordKeepTheirDefaults) {
    // The stored record is partial at both levels: one top-level member, and one of the twelve
    // switches. The other eleven switches must come back as true.
    SaveFile::Save("SO_Firebase",
                   json{{"IsAdsOn", false}, {"AdSdkBools", {{"IsFacebookAdsOn", false}}}});
    // This text must be gone after the load, which shows that missing members come from a new
    // record and not from what was in memory.
    asset.DB.InGameMsg = "unsaved";
    asset.FncLoadData();
    SO_Firebase::ClsDB expected;
    expected.IsAdsOn = false;
    expected.AdSdkBools.IsFacebookAdsOn = false;
    EXPECT_EQ(json(asset.DB), json(expected));
}

TEST_F(RemoteConfigTest, AnUnreadableRecordIsReportedAndGivesTheDefaultRecord) {
    // A string stands where a boolean is expected, so reading fails. Reward is readable, yet
    // neither its 5 nor the 9 set in memory survives, since the whole record falls back to the
    // defaults.
    const json corrupt = {{"IsAdsOn", "yes"}, {"Reward", 5}};
    SaveFile::Save("SO_Firebase", corrupt);
    asset.DB.Reward = 9;
    asset.FncLoadData();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "SO_Firebase"));
    EXPECT_EQ(json(asset.DB), DefaultRecord());
    EXPECT_EQ(SaveFile::Load("SO_Firebase", json()), corrupt)
        << "the stored text is left for inspection";
}

TEST_F(RemoteConfigTest, ResetStoresTheDefaultRecordUnderTheAssetsName) {
    // The save name follows the asset's name, so both the save and the reset go to the staging
    // record and nothing appears under the usual name.
    asset.SetName("SO_Firebase_Staging");
    asset.DB.IsAdsOn = false;
    asset.DB.AdSdkBools.IsAdmobBannerAdOn = false;
    asset.DB.Version = 3;
    asset.DB.MoreGames = "https://example.com/more";
    asset.FncSaveData();
    ASSERT_TRUE(TypeRegistry::Call(asset, "FncResetData"));
    EXPECT_EQ(json(asset.DB), DefaultRecord());
    EXPECT_EQ(SaveFile::Load("SO_Firebase_Staging", json()), DefaultRecord());
    EXPECT_FALSE(SaveFile::Exists("SO_Firebase"));
}

TEST_F(RemoteConfigTest, InstanceIsTheResourceOfThatNameWhenItIsARemoteConfigAsset) {
    EXPECT_EQ(SO_Firebase::Instance(), nullptr);
    // An asset of another type under the right name also gives null. The failed lookups are not
    // remembered, so the correct asset is found once it replaces this one.
    Resources::Add("SO_Firebase", std::make_shared<SO_Reward>());
    EXPECT_EQ(SO_Firebase::Instance(), nullptr);
    auto stored = std::make_shared<SO_Firebase>();
    Resources::Add("SO_Firebase", stored);
    EXPECT_EQ(SO_Firebase::Instance(), stored.get());
    EXPECT_EQ(SO_Firebase::Instance(), stored.get());
}

TEST(RemoteConfigContent, TheProductsAssetLoadsWithTheDefaultRecord) {
    testsupport::ContentResources content;
    LogCapture log;
    Engine engine;
    SO_Firebase* asset = SO_Firebase::Instance();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Name(), "SO_Firebase");
    // Ties the content file to the code: changing a default in only one of the two breaks this
    // check.
    EXPECT_EQ(json(asset->DB), DefaultRecord());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// ---- the reward counter ----

void SetFields(SO_Reward& reward, const json& fields) {
    NoReferences ctx;
    DesignerFields::Read(*TypeRegistry::Find("VeltoScripts.SO_Reward"), reward, fields, ctx);
}

// Holds the count expected after each request, and the info lines expected from the whole run.
struct RewardCase {
    int required;
    bool isDebugBuild;
    std::vector<int> countsAfterEachRequest;
    std::vector<std::string> lines;
};

TEST(RewardCounter, RequestsCountTowardsTheRequiredNumberAndStartAgain) {
    const std::string show = "SO_Reward:  SO_Reward_Coins.ShowRewardAd()";
    // With 3 required, the count goes 1, 2, then reaches 3, is logged as "3 >= 3" and returns to
    // 0, so the fourth request gives 1. With 1 required, each request completes at once and the
    // count is never left above 0. The release case counts the same way but writes nothing.
    const RewardCase cases[] = {
        {1,
         true,
         {0, 0},
         {show, "AdsCount:  1 >= _requiredAdsCount:  1", show,
          "AdsCount:  1 >= _requiredAdsCount:  1"}},
        {3,
         true,
         {1, 2, 0, 1},
         {show, "AdsCount:  1 < requiredAdsCount:  3", show, "AdsCount:  2 < requiredAdsCount:  3",
          show, "AdsCount:  3 >= _requiredAdsCount:  3", show,
          "AdsCount:  1 < requiredAdsCount:  3"}},
        {3, false, {1, 2, 0}, {}},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE("required " + std::to_string(c.required) +
                     (c.isDebugBuild ? ", debug" : ", release"));
        Engine engine;
        Application::Settings().isDebugBuild = c.isDebugBuild;
        LogCapture log;
        SO_Reward reward;
        // The name is set because it appears in the expected log line.
        reward.SetName("SO_Reward_Coins");
        SetFields(reward, {{"_requiredAdsCount", c.required}});
        for (size_t i = 0; i < c.countsAfterEachRequest.size(); i++) {
            ASSERT_TRUE(TypeRegistry::Call(reward, "ShowRewardAd"));
            EXPECT_EQ(reward.CurrentAdsCount, c.countsAfterEachRequest[i]) << "request " << i + 1;
        }
        EXPECT_EQ(InfoLines(log), c.lines);
    }
}

TEST(RewardCounter, RegisteringStartsTheCountAfreshAndTheCallbackIsNeverCalled) {
    Engine engine;
    LogCapture quiet;
    SO_Reward reward;
    SetFields(reward, {{"_requiredAdsCount", 2}});
    reward.ShowRewardAd();
    ASSERT_EQ(reward.CurrentAdsCount, 1);
    int rewards = 0;
    reward.RegisterToRewardReceiveCallbac([&rewards] { rewards++; });
    EXPECT_EQ(reward.CurrentAdsCount, 0);
    // Two requests after registering fill the required 2 and bring the count back to 0. Had the
    // earlier request still counted, the first of these would have completed the round and the
    // second would have left 1.
    reward.ShowRewardAd();
    reward.ShowRewardAd();
    EXPECT_EQ(reward.CurrentAdsCount, 0);
    EXPECT_EQ(rewards, 0);
}

TEST(RewardCounter, APartialCountCarriesAcrossASaveAndReloadOfTheAsset) {
    Engine engine;
    LogCapture quiet;
    SO_Reward reward;
    SetFields(reward, {{"_requiredAdsCount", 3}, {"AdAvailableMsg", "Watch 3 videos"}});
    reward.ShowRewardAd();
    reward.ShowRewardAd();

    NoReferences ctx;
    const TypeInfo& type = *TypeRegistry::Find("VeltoScripts.SO_Reward");
    // The running count is written out together with the designer fields, so a new asset read from
    // this JSON resumes at 2 and needs just one more request.
    const json saved = DesignerFields::Write(type, reward, ctx);
    SO_Reward reloaded;
    DesignerFields::Read(type, reloaded, saved, ctx);
    EXPECT_EQ(reloaded.CurrentAdsCount, 2);
    EXPECT_EQ(reloaded.AdAvailableMsg, "Watch 3 videos");
    reloaded.ShowRewardAd();
    EXPECT_EQ(reloaded.CurrentAdsCount, 0) << "the third request completes the reward";
}

}  // namespace
