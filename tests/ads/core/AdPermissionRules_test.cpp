/*
 * Checks the gate that decides whether an ad may be shown, and the device-memory filter that forms
 * its last step. The gate asks in a fixed order: switches, connection, initialisation, placement,
 * device memory. The first refusal ends the walk, so the tests compare log lines as well as
 * results to show how far it went. The later tests call the rules asset directly and find the
 * deciding row by clearing one flag at a time. Each test starts from a set-up in which every rule
 * allows and then changes what it needs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/ClsSoAdTypes.h"
#include "ads/core/SO_AdType.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

using AdTypeField = Ref<SO_AdType> ClsSoAdTypes::*;
using RowFlag = bool SO_AdsManager::ClsDeviceMemory::*;

// Joins level and text into one string per line, so that comparing two vectors checks the level,
// wording, order and number of lines together.
std::vector<std::string> Texts(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const LogLine& line : log.Lines()) texts.push_back(std::string(ToString(line.level)) + ": " + line.text);
    return texts;
}

// Builds an expected line in the form Texts() returns, with the same ToString() for the level.
std::string Info(const std::string& text) { return std::string(ToString(LogLevel::Info)) + ": " + text; }
std::string Warning(const std::string& text) { return std::string(ToString(LogLevel::Warning)) + ": " + text; }

// A started manager whose networks count as initialised, online, with ad types named after their
// fields and the three default filter rows; every rule lets every ad through until a test changes
// one.
struct AdPermissionRulesTest : ::testing::Test {
    // Declared before the engine, so the resources exist before it is built and are destroyed
    // after it.
    testsupport::AdFixtureResources resources;
    Engine engine;
    AdsManager* manager = nullptr;
    SO_AdsManager* rules = nullptr;
    ClsSoAdTypes* set = nullptr;

    // The order of steps matters. The ad types are named first, then the manager is created and
    // started, and only then is the initialised flag forced on, which spares the tests from
    // stepping frames until the networks are ready.
    void SetUp() override {
        SceneManager::AddScene("Splash", [] {});
        engine.Boot(0);
        set = &SO_AdTypesManager::Instance()->SoAdTypes;
        // Log lines print the name of the ad type, so each object takes the name of its field and
        // the expected texts can tell them apart.
        set->AppOpenAd->SetName("AppOpenAd");
        set->BannerAd->SetName("BannerAd");
        set->BannerRectAd->SetName("BannerRectAd");
        set->InterstitialAd->SetName("InterstitialAd");
        set->InterstitialSplashAd->SetName("InterstitialSplashAd");
        set->NativeAd->SetName("NativeAd");
        set->RewardedAd->SetName("RewardedAd");
        set->RewardedInterstitialAd->SetName("RewardedInterstitialAd");
        manager = AdsManager::Instance();
        // A failed ASSERT_NE returns from SetUp() here, before the pointer is used.
        ASSERT_NE(manager, nullptr);
        manager->FncInitializeAdNetworks();  // the start sequence copies the ad-type set
        Access::SetUnityAdsInitialized(true);
        rules = SO_AdsManager::Instance();
        rules->ResetDeviceMemoryFilters();
        // 1024 MB falls in the second default row both by size step and by range (700-1024), so
        // the flags of row index 1 are the ones that count until a test changes the memory size.
        Application::Settings().systemMemorySizeMb = 1024;
    }

    // Takes a member pointer instead of an ad type because the case tables are written without a
    // fixture; the object is looked up in the set when the test runs.
    bool Gate(AdTypeField type) { return Access::IsAdAllowed(*manager, set->*type); }
};

// One situation for the gate: arrange changes the permissive set-up, allowed is the verdict for
// the type, and lines is the complete log, so an extra line fails the case just as a missing one
// does.
struct GateCase {
    const char* name;
    std::function<void(AdPermissionRulesTest&)> arrange;
    AdTypeField type;
    bool allowed;
    std::vector<std::string> lines;
};

// GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
// the case.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The filter lines of a 1024 MB device on the default rows: the second row matches.
const std::vector<std::string> kMemoryRow1 = {Warning("isMemoryIndexFound:  False"),
                                              Warning("isMemoryIndexFound:  True")};

// The whole log of an accepted ad on the 1024 MB device. For RewardedAd that is four lines:
// placement present, first row not matched, second row matched, verdict True.
std::vector<std::string> AllowedLines(const std::string& name) {
    return Concat(Concat({Warning("IsAdIdPresent:  " + name + ":  True")}, kMemoryRow1),
                  {Info("IsAdAllowed().adType:  " + name + " (VeltoAdScripts.SO_AdType):  True")});
}

void Offline(AdPermissionRulesTest&) {
    Application::Settings().internetReachability = NetworkReachability::NotReachable;
}

// Built during static initialisation, which follows the order of definition within a source file.
// AllowedLines() reads kMemoryRow1, so that vector has to stay above this table. The cases that
// break two rules at once show which of them is asked first.
const GateCase kGateCases[] = {
    {"EverythingAllowed", [](auto&) {}, &ClsSoAdTypes::RewardedAd, true, AllowedLines("RewardedAd")},
    {"MasterSwitchOff", [](auto& t) { Access::SetAllowAds(*t.manager, false); }, &ClsSoAdTypes::RewardedAd, false,
     {Info("Ads not allowed.")}},
    {"RemoteSwitchOff", [](auto& t) { t.manager->IsAdsAllowedInFirebase = false; }, &ClsSoAdTypes::BannerAd, false,
     {Info("Ads not allowed.")}},
    {"SwitchedOffAndOffline",
     [](auto& t) {
         // Both rules would refuse, but only the line about the switch is expected, so the
         // switches come before the connection.
         Access::SetAllowAds(*t.manager, false);
         Offline(t);
     },
     &ClsSoAdTypes::BannerAd, false, {Info("Ads not allowed.")}},
    {"Offline", Offline, &ClsSoAdTypes::InterstitialAd, false, {Info("No internet.")}},
    {"OnlineThroughTheCarrier",
     [](auto&) { Application::Settings().internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork; },
     &ClsSoAdTypes::InterstitialAd, true, AllowedLines("InterstitialAd")},
    {"OfflineAndNotInitialised",
     [](auto& t) {
         // The missing connection is reported and no new initialisation is logged, so the
         // connection is asked before the initialised state.
         Offline(t);
         Access::SetUnityAdsInitialized(false);
     },
     &ClsSoAdTypes::InterstitialAd, false, {Info("No internet.")}},
    {"NotInitialised", [](auto&) { Access::SetUnityAdsInitialized(false); }, &ClsSoAdTypes::RewardedAd, false,
     {Info("IsAdAllowed:  Initialization not complete yet, return."), Info("InitializeAdNetworks()")}},
    {"PlacementEmpty", [](auto& t) { t.manager->ClsUnity.RewardedAdPlacement.clear(); }, &ClsSoAdTypes::RewardedAd,
     false, {Warning("IsAdIdPresent:  RewardedAd:  False"), Info("Ad Id is empty.")}},
    {"AppOpenNeedsTheInterstitialPlacement", [](auto& t) { t.manager->ClsUnity.InterstitialAdPlacement.clear(); },
     &ClsSoAdTypes::AppOpenAd, false, {Warning("IsAdIdPresent:  AppOpenAd:  False"), Info("Ad Id is empty.")}},
    {"NativeHasNoPlacement", [](auto&) {}, &ClsSoAdTypes::NativeAd, false,
     {Warning("IsAdIdPresent:  NativeAd:  False"), Info("Ad Id is empty.")}},
    {"NotAllowedOnThisDevice", [](auto& t) { t.rules->deviceMemoryFilters[1].IsBannerRectAdAllowed = false; },
     &ClsSoAdTypes::BannerRectAd, false,
     Concat(Concat({Warning("IsAdIdPresent:  BannerRectAd:  True")}, kMemoryRow1),
            {Info("IsAdAllowed():  BannerRectAd (VeltoAdScripts.SO_AdType). Ad type not allowed on this device.")})},
    {"AnotherRowsFlagDoesNotMatter", [](auto& t) { t.rules->deviceMemoryFilters[0].IsBannerRectAdAllowed = false; },
     &ClsSoAdTypes::BannerRectAd, true, AllowedLines("BannerRectAd")},
};

// Joins the shared set-up with the parameter access that TEST_P needs.
struct AdPermissionGateTest : AdPermissionRulesTest, ::testing::WithParamInterface<GateCase> {};

// Each rule on its own, with every line the gate writes: a refusal at one step performs none of
// the later steps, so its line is the last one.
TEST_P(AdPermissionGateTest, DecidesAndLogsExactly) {
    const GateCase& c = GetParam();
    c.arrange(*this);
    // Opened after the arrangement, so that only lines written by the gate are compared.
    LogCapture log;
    EXPECT_EQ(Gate(c.type), c.allowed);
    EXPECT_EQ(Texts(log), c.lines);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, AdPermissionGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdPermissionRulesTest, AllowAdsNeedsBothSwitches) {
    EXPECT_TRUE(manager->AllowAds());
    manager->IsAdsAllowedInFirebase = false;
    EXPECT_FALSE(manager->AllowAds());
    manager->IsAdsAllowedInFirebase = true;
    Access::SetAllowAds(*manager, false);
    EXPECT_FALSE(manager->AllowAds());
}

TEST_F(AdPermissionRulesTest, EveryRefusalBeforeInitialisationStartsItAgain) {
    Access::SetUnityAdsInitialized(false);
    EXPECT_FALSE(AdsManager::isInitialized());
    LogCapture log;
    EXPECT_FALSE(Gate(&ClsSoAdTypes::BannerAd));
    EXPECT_FALSE(Gate(&ClsSoAdTypes::InterstitialAd));
    // Two refusals with two lines each: the refusal itself and the entry line of the
    // initialisation it starts.
    EXPECT_EQ(log.Count(LogLevel::Info), 4);
    EXPECT_EQ(Texts(log).back(), Info("InitializeAdNetworks()"));
    EXPECT_FALSE(log.HasFragment(LogLevel::Warning, "IsAdIdPresent"));

    Access::SetUnityAdsInitialized(true);
    EXPECT_TRUE(AdsManager::isInitialized());
    // Unity alone is enough for isInitialized(); the Admob state stays false and the gate opens
    // all the same.
    EXPECT_FALSE(AdsManager::isAdmobAdsInitialized());
    EXPECT_TRUE(Gate(&ClsSoAdTypes::BannerAd));
}

// Which placement each ad type needs: emptying one placement refuses exactly the types that show
// it, and a native ad never has one.
TEST_F(AdPermissionRulesTest, EachAdTypeNeedsItsOwnPlacement) {
    using Placement = std::string ClassUnity::*;
    struct Case {
        AdTypeField type;
        Placement placement;  // nullptr: none
    };
    const Case cases[] = {
        {&ClsSoAdTypes::AppOpenAd, &ClassUnity::InterstitialAdPlacement},
        {&ClsSoAdTypes::BannerAd, &ClassUnity::BannerAdPlacement},
        {&ClsSoAdTypes::BannerRectAd, &ClassUnity::BannerAdPlacement},
        {&ClsSoAdTypes::InterstitialAd, &ClassUnity::InterstitialAdPlacement},
        {&ClsSoAdTypes::InterstitialSplashAd, &ClassUnity::InterstitialAdPlacement},
        {&ClsSoAdTypes::NativeAd, nullptr},
        {&ClsSoAdTypes::RewardedAd, &ClassUnity::RewardedAdPlacement},
        {&ClsSoAdTypes::RewardedInterstitialAd, &ClassUnity::RewardedAdPlacement},
    };
    const Placement placements[] = {&ClassUnity::BannerAdPlacement, &ClassUnity::InterstitialAdPlacement,
                                    &ClassUnity::RewardedAdPlacement};
    // Each pass starts again from this copy, so exactly one placement is empty at a time.
    const ClassUnity configured = manager->ClsUnity;
    for (const Case& c : cases) {
        const std::string name = (set->*c.type)->Name();
        for (Placement emptied : placements) {
            manager->ClsUnity = configured;
            manager->ClsUnity.*emptied = "";
            // RewardedInterstitialAd, for example, counts as empty when the rewarded placement is
            // cleared and as present when either of the other two is. NativeAd has no placement
            // and counts as empty in all three passes.
            const bool expectEmpty = !c.placement || c.placement == emptied;
            LogCapture log;
            EXPECT_EQ(Access::IsThisAdIdEmpty(*manager, set->*c.type), expectEmpty) << name;
            const std::string present = expectEmpty ? "False" : "True";
            EXPECT_TRUE(log.Has(LogLevel::Warning, "IsAdIdPresent:  " + name + ":  " + present)) << name;
        }
    }
}

// A twin of the rewarded type, same contents and name, is another ad type: it has no placement and
// no row flag. None is no ad type either, even against an unset field of the set.
TEST_F(AdPermissionRulesTest, AdTypesAreRecognisedByIdentityNotContent) {
    auto twin = std::make_shared<SO_AdType>();
    twin->SetName("RewardedAd");
    const Ref<SO_AdType> twinRef(twin);
    EXPECT_EQ(set->KindOf(twin.get()), ClsSoAdTypes::Kind::Other);
    EXPECT_EQ(set->KindOf(set->RewardedAd.Get()), ClsSoAdTypes::Kind::RewardedAd);

    LogCapture log;
    EXPECT_FALSE(Access::IsAdAllowed(*manager, twinRef));
    EXPECT_EQ(Texts(log),
              (std::vector<std::string>{Warning("IsAdIdPresent:  RewardedAd:  False"), Info("Ad Id is empty.")}));
    log.Clear();
    EXPECT_FALSE(Access::IsAdAllowed(*manager, nullptr));
    EXPECT_EQ(Texts(log), (std::vector<std::string>{Warning("IsAdIdPresent:  None:  False"), Info("Ad Id is empty.")}));

    // With these two flags cleared in every row, a type recognised as rewarded or native is
    // refused whatever the memory size. An allowed result therefore proves that the type was not
    // recognised.
    for (auto& row : rules->deviceMemoryFilters) row.IsRewardedAdAllowed = row.IsNativeAdAllowed = false;
    EXPECT_TRUE(rules->IsAdAllowedOnCurrentDevice(twinRef));
    EXPECT_FALSE(rules->IsAdAllowedOnCurrentDevice(set->RewardedAd));
    // The set now holds an empty field, and a plain comparison would take None for a native ad.
    // Its flag is cleared in every row, so such a match would turn the last expectation into a
    // refusal.
    set->NativeAd = nullptr;
    EXPECT_EQ(set->KindOf(nullptr), ClsSoAdTypes::Kind::Other);
    EXPECT_TRUE(rules->IsAdAllowedOnCurrentDevice(nullptr));
}

TEST_F(AdPermissionRulesTest, WithoutTheRulesAssetTheGateFailsForItsCaller) {
    // Both the root's reference and the static one are cleared, or Instance() would still reach
    // the asset. BannerAd passes every earlier step, so the gate gets as far as the rules, and the
    // exception leaves it uncaught.
    resources.root->SoAdsManager = nullptr;
    SO_AdsManager::instance = Ref<SO_AdsManager>();
    EXPECT_THROW(Gate(&ClsSoAdTypes::BannerAd), MissingReferenceError);
}

TEST_F(AdPermissionRulesTest, ReleaseBuildsRefuseAndAllowWithoutALine) {
    // Two flags have to change: the memory filter follows the application setting, while the
    // manager keeps a copy of its own.
    Application::Settings().isDebugBuild = false;
    AdsManager::IsDebugBuild = false;  // as copied when the manager is created
    LogCapture log;
    EXPECT_TRUE(Gate(&ClsSoAdTypes::BannerAd));
    EXPECT_FALSE(Gate(&ClsSoAdTypes::NativeAd));
    Access::SetAllowAds(*manager, false);
    EXPECT_FALSE(Gate(&ClsSoAdTypes::BannerAd));
    EXPECT_TRUE(log.Lines().empty());
}

// ---- the device-memory filter on the rows "Reset Device Memory Filters" produces ----
// (512, 1024, 2048; ranges 300-512, 700-1024, 1500-2048)

constexpr int kNoRow = -1;      // listed, but no row matches: allowed
constexpr int kNotListed = -2;  // above the last row: allowed, no row examined

// Neither of the two special values equals a row index, so for both of them ExpectRowDecides()
// expects an allowed ad whichever flag is cleared. Only the debug lines tell them apart.
struct MemoryCase {
    bool useMinMaxRange;
    int memoryMb;
    int row;  // the matching row, or kNoRow / kNotListed
};

// Which row decides, told apart by clearing one row's flag at a time, and the rows examined, told
// by the debug lines (the walk stops at the first match).
void ExpectRowDecides(SO_AdsManager& rules, const Ref<SO_AdType>& adType, RowFlag flag, const MemoryCase& c) {
    // Adds the mode and memory size to any failure below, since one test calls this helper for
    // many devices.
    SCOPED_TRACE(std::string(c.useMinMaxRange ? "range " : "step ") + std::to_string(c.memoryMb) + " MB");
    rules.useMinMaxRange = c.useMinMaxRange;
    Application::Settings().systemMemorySizeMb = c.memoryMb;
    const int rowCount = static_cast<int>(rules.deviceMemoryFilters.size());
    // If row 1 of 3 decides, clearing row 0 or row 2 changes nothing and clearing row 1 refuses
    // the ad. AllowAllAds() undoes the previous pass, so a single flag is down each time.
    for (int cleared = 0; cleared < rowCount; cleared++) {
        rules.AllowAllAds();
        rules.deviceMemoryFilters[cleared].*flag = false;
        EXPECT_EQ(rules.IsAdAllowedOnCurrentDevice(adType), cleared != c.row) << "row " << cleared << " cleared";
    }
    rules.AllowAllAds();
    LogCapture log;
    EXPECT_TRUE(rules.IsAdAllowedOnCurrentDevice(adType));
    std::vector<std::string> expected;
    if (c.row != kNotListed) {
        // With row 1 of 3 matching, two lines are expected, False and then True. Without a match
        // all three rows are examined and give False; a device above the last size gives no line
        // at all.
        const int examined = c.row == kNoRow ? rowCount : c.row + 1;
        for (int i = 0; i < examined; i++)
            expected.push_back(Warning(std::string("isMemoryIndexFound:  ") + (i == c.row ? "True" : "False")));
    }
    EXPECT_EQ(Texts(log), expected);
    // The call also leaves the memory size and the row count it worked with in the asset.
    EXPECT_EQ(rules.systemMemory, c.memoryMb);
    EXPECT_EQ(rules.deviceFiltersCount, rowCount);
}

TEST_F(AdPermissionRulesTest, MemoryRowsMatchBySizeStepsOrByRanges) {
    // The values sit on and beside each boundary. By size step the first row at least as large as
    // the device matches, so 512 takes row 0 and 513 takes row 1. By range both ends count: 300
    // and 512 match row 0, while 299 and 600 lie outside every range. 2049 exceeds the last size
    // in both modes.
    const MemoryCase cases[] = {
        {false, 1, 0},       {false, 512, 0},     {false, 513, 1},      {false, 1024, 1},
        {false, 1025, 2},    {false, 2048, 2},    {false, 2049, kNotListed},
        {true, 299, kNoRow}, {true, 300, 0},      {true, 512, 0},       {true, 600, kNoRow},
        {true, 700, 1},      {true, 1024, 1},     {true, 1499, kNoRow}, {true, 1500, 2},
        {true, 2048, 2},     {true, 2049, kNotListed},
    };
    for (const MemoryCase& c : cases) {
        ExpectRowDecides(*rules, set->BannerAd, &SO_AdsManager::ClsDeviceMemory::IsBannerAdAllowed, c);
    }
}

TEST_F(AdPermissionRulesTest, EachAdTypeReadsItsOwnRowFlag) {
    using Row = SO_AdsManager::ClsDeviceMemory;
    const std::pair<AdTypeField, RowFlag> pairs[] = {
        {&ClsSoAdTypes::AppOpenAd, &Row::IsAppOpenAdAllowed},
        {&ClsSoAdTypes::BannerAd, &Row::IsBannerAdAllowed},
        {&ClsSoAdTypes::BannerRectAd, &Row::IsBannerRectAdAllowed},
        {&ClsSoAdTypes::InterstitialAd, &Row::IsInterstitialAdAllowed},
        {&ClsSoAdTypes::InterstitialSplashAd, &Row::IsInterstitialSplashAdAllowed},
        {&ClsSoAdTypes::NativeAd, &Row::IsNativeAdAllowed},
        {&ClsSoAdTypes::RewardedAd, &Row::IsRewardedAdAllowed},
        {&ClsSoAdTypes::RewardedInterstitialAd, &Row::IsRewardedInterstitialAdAllowed},
    };
    // All 64 pairings are tried: with one flag cleared, its own type must be refused and the other
    // seven allowed, which would expose two types reading the same flag.
    for (const auto& [clearedType, clearedFlag] : pairs) {
        rules->AllowAllAds();
        // Row 1 is the row that the 1024 MB of the set-up selects; a flag cleared in another row
        // would have no effect.
        rules->deviceMemoryFilters[1].*clearedFlag = false;
        for (const auto& [type, flag] : pairs) {
            EXPECT_EQ(rules->IsAdAllowedOnCurrentDevice(set->*type), type != clearedType)
                << (set->*type)->Name() << " with " << (set->*clearedType)->Name() << " cleared";
        }
    }
}

TEST_F(AdPermissionRulesTest, UnusualTablesDecideByTheFirstMatchAndTheLastSize) {
    using Row = SO_AdsManager::ClsDeviceMemory;
    // Only the sizes are given here, because ExpectRowDecides() sets the flags itself before each
    // question.
    auto row = [](int size, int min, int max) {
        Row r;
        r.SizeInMbs = size;
        r.MinSizeInMbs = min;
        r.MaxSizeInMbs = max;
        return r;
    };
    const RowFlag flag = &Row::IsInterstitialAdAllowed;

    // Overlapping ranges: 900 MB is in both; the first row in array order decides.
    rules->deviceMemoryFilters = {row(1024, 500, 1024), row(2048, 800, 2048)};
    ExpectRowDecides(*rules, set->InterstitialAd, flag, {true, 900, 0});
    // 1500 MB is above the first range, which ends at 1024, so only the second row can match.
    ExpectRowDecides(*rules, set->InterstitialAd, flag, {true, 1500, 1});

    // The last row's size below its maximum: a device between the two is not listed.
    rules->deviceMemoryFilters = {row(512, 300, 512), row(1024, 700, 2048)};
    ExpectRowDecides(*rules, set->InterstitialAd, flag, {true, 1024, 1});
    // 1536 MB lies inside the range 700-2048 but above the last row's size of 1024. The size is
    // compared before any range, so no row is examined and the ad is allowed.
    ExpectRowDecides(*rules, set->InterstitialAd, flag, {true, 1536, kNotListed});

    // No rows: every device, every ad type.
    rules->deviceMemoryFilters.clear();
    // An empty table has no last size to compare with, so even 0 MB and 100000 MB get the same
    // answer, without a debug line.
    for (int memory : {0, 512, 100000}) {
        Application::Settings().systemMemorySizeMb = memory;
        LogCapture log;
        EXPECT_TRUE(rules->IsAdAllowedOnCurrentDevice(set->InterstitialAd));
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(rules->deviceFiltersCount, 0);
    }
}

TEST_F(AdPermissionRulesTest, ReleaseBuildsFilterWithoutALine) {
    // The rules are asked directly here, so the application setting alone silences them and the
    // manager's copy plays no part.
    Application::Settings().isDebugBuild = false;
    rules->deviceMemoryFilters[1].IsRewardedAdAllowed = false;
    LogCapture log;
    EXPECT_FALSE(rules->IsAdAllowedOnCurrentDevice(set->RewardedAd));
    EXPECT_TRUE(rules->IsAdAllowedOnCurrentDevice(set->BannerAd));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
