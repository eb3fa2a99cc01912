// The product's own resource files, read from the repository's content folder: a file that is
// refused, a reference that names no resource or a missing part of a template fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ads/core/AdNetworks.h"
#include "ads/core/AdsManager.h"
#include "ads/core/ProductInfo.h"
#include "ads/core/SO_AdNetworksManager.h"
#include "ads/core/SO_AdTypes.h"
#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_AdsData.h"
#include "ads/core/SO_AdsManager.h"
#include "ads/core/SO_MainManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "scenes/SceneLoader.h"
#include "tests/support/AdFixtureResources.h"

using namespace engine;
using namespace VeltoAdScripts;

namespace {

// Members are built in the order written and destroyed in reverse, so the log capture exists
// before the engine is constructed and outlives it. With the capture declared last, errors logged
// during the engine's construction would go uncounted.
struct ProductResourcesTest : ::testing::Test {
    testsupport::ContentResources content;
    LogCapture log;
    Engine engine;

    // Runs after each test body, even one cut short by a fatal assertion, and while the members
    // still exist. A test whose own expectations hold therefore still fails if an error was logged
    // on the way.
    void TearDown() override { EXPECT_EQ(log.Count(LogLevel::Error), 0) << "a content file was refused"; }
};

// Climbs the parent chain starting at the object itself, so an object counts as within itself, and
// gives up when Parent() returns null at the top. Objects are compared by address, so an object of
// the same name in another tree does not match.
bool IsWithin(const GameObject& object, const GameObject& root) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

TEST_F(ProductResourcesTest, TheRootAssetReachesEveryConfigurationAsset) {
    SO_MainManager* root = SO_MainManager::Instance();
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->AdsManager.Get(), nullptr);
    ASSERT_NE(SO_AdsManager::Instance(), nullptr);
    ASSERT_NE(SO_AdsData::Instance(), nullptr);
    EXPECT_NE(SO_AdNetworksManager::Instance(), nullptr);
    ASSERT_NE(SO_AdTypesManager::Instance(), nullptr);

    // The checks on SO_AdsManager and SO_AdsData above have to be fatal ones, because both
    // instances are dereferenced from here on.
    SO_AdsManager& rules = *SO_AdsManager::Instance();
    EXPECT_EQ(rules.EnmSDKInitializationMethod, EnmSDKInitializationMethods::PerFrame);
    EXPECT_EQ(rules.DeviceMemoryFilters().size(), 3u);

    // The saved ad data is kept under the asset's own name, whatever folder holds its file.
    const SO_AdsData& data = *SO_AdsData::Instance();
    EXPECT_EQ(data.Name(), "SO_AdsData");
    // The five members are joined in one condition, so a failure does not say which of them is
    // unset.
    EXPECT_TRUE(data.DB.Data && data.DB.Admob && data.DB.Facebook && data.DB.Unity && data.DB.AppLovin);
}

// Compares the set reached through the manager asset with the one loaded on its own. Matching
// pointers, not just matching contents, prove that both name the same assets, so an edit to one
// asset reaches both sets.
TEST_F(ProductResourcesTest, EightDistinctAdTypesSharedByBothSets) {
    const ClsSoAdTypes& used = SO_AdTypesManager::Instance()->SoAdTypes;
    ASSERT_NE(SO_AdTypes::Instance(), nullptr);
    const ClsSoAdTypes& standalone = SO_AdTypes::Instance()->SoAdTypes;
    // The rows hold references to the Ref members inside the two assets, not copies, so the table
    // is only usable while those assets stay loaded.
    const struct {
        const char* kind;
        const engine::Ref<SO_AdType>& used;
        const engine::Ref<SO_AdType>& standalone;
        bool fullpage;
    } kinds[] = {
        {"AppOpenAd", used.AppOpenAd, standalone.AppOpenAd, true},
        {"BannerAd", used.BannerAd, standalone.BannerAd, false},
        {"BannerRectAd", used.BannerRectAd, standalone.BannerRectAd, false},
        {"InterstitialAd", used.InterstitialAd, standalone.InterstitialAd, true},
        {"InterstitialSplashAd", used.InterstitialSplashAd, standalone.InterstitialSplashAd, true},
        {"NativeAd", used.NativeAd, standalone.NativeAd, false},
        {"RewardedAd", used.RewardedAd, standalone.RewardedAd, true},
        {"RewardedInterstitialAd", used.RewardedInterstitialAd, standalone.RewardedInterstitialAd, true},
    };
    std::set<const SO_AdType*> distinct;
    for (const auto& k : kinds) {
        // Fatal, because the kind is dereferenced two lines further down. It leaves the whole
        // test, so kinds after a missing one are not checked in that run.
        ASSERT_NE(k.used.Get(), nullptr) << k.kind;
        EXPECT_EQ(k.used.Get(), k.standalone.Get()) << k.kind << ": the same asset in both sets";
        EXPECT_EQ(k.used->IsFullpageAd(), k.fullpage) << k.kind;
        distinct.insert(k.used.Get());
    }
    // The set drops repeated pointers. If, say, BannerAd and BannerRectAd named one asset, both
    // rows could pass the checks in the loop, but only 7 pointers would be left here.
    EXPECT_EQ(distinct.size(), 8u);
}

// Nothing here or in the fixture creates a manager: asking for the instance has to produce one
// from the template.
TEST_F(ProductResourcesTest, TheManagerTemplateMakesAManagerWithItsLoadingOverlay) {
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    const GameObject& self = manager->GetGameObject();
    EXPECT_EQ(self.Name(), "AdsManager");
    EXPECT_EQ(self.Parent()->Name(), "AdsManagerHolder");
    EXPECT_EQ(manager->IncludedAdNetworks, (std::vector<AdNetworks>{AdNetworks::Unity}));

    // A reference into the live manager, so the check after the frames have run sees the current
    // state of the overlay.
    const AdsManager::ClsCanvases& canvases = manager->Ui.Canvases;
    ASSERT_NE(canvases.Loading.Get(), nullptr);
    ASSERT_NE(canvases.BtnCloseAdLoadingPnl.Get(), nullptr);
    // The template's internal references must point at the copy's own parts. A reference still
    // aimed at the template would pass the null check, but its parent chain would never reach this
    // manager's object.
    EXPECT_TRUE(IsWithin(canvases.Loading->GetGameObject(), self)) << "the copy's own overlay";
    EXPECT_TRUE(IsWithin(canvases.BtnCloseAdLoadingPnl->GetGameObject(), canvases.Loading->GetGameObject()));

    // The overlay's state is only examined after two frames, which give the manager time to start.
    // The loader test below runs no frame first, since its screen has to be down from the
    // beginning.
    engine.Step(2);
    EXPECT_FALSE(canvases.Loading->Enabled()) << "the overlay is down once the manager has started";
}

TEST_F(ProductResourcesTest, TheSceneLoaderTemplateMakesALoaderWithItsLoadingScreen) {
    SceneLoader* loader = SceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    const GameObject& self = loader->GetGameObject();
    EXPECT_EQ(self.Name(), "SceneLoader_Ads");
    EXPECT_TRUE(loader->ShowUI);
    ASSERT_NE(loader->Ui.CnvLoading.Get(), nullptr);
    EXPECT_FALSE(loader->Ui.CnvLoading->Enabled());
    // The four parts have different pointer types, so the list type is spelled out to convert them
    // all to their Component base; it could not be deduced from the elements.
    for (const Component* part : std::initializer_list<const Component*>{
             loader->Ui.CnvLoading.Get(), loader->Ui.ImgBarFg.Get(), loader->Ui.SdrProgressBar.Get(),
             loader->Ui.TxtProgress.Get()}) {
        // Must come before the ownership check, which dereferences the part.
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(IsWithin(part->GetGameObject(), self));
    }
}

TEST_F(ProductResourcesTest, ProductSettingsHoldThePublishedAdmobSampleIds) {
    using Android = ProductInfo::ClsAdmob::AndroidIds;
    using Ios = ProductInfo::ClsAdmob::IOSIds;
    const std::string prefix = "ca-app-pub-3940256099942544";
    // Each row keeps the functions themselves, called only in the loop, next to the suffix that
    // follows the shared publisher prefix. App ids continue with "~" and ad unit ids with "/". The
    // plain and the rectangular banner expect the same id, so equal suffixes in those two rows are
    // no slip.
    const struct {
        std::string (*id)();
        const char* android;
        std::string (*iosId)();
        const char* ios;
    } ids[] = {
        {Android::TestAppId, "~3347511713", Ios::TestAppId, "~1458002511"},
        {Android::TestAppOpenAdId, "/9257395921", Ios::TestAppOpenAdId, "/5662855259"},
        {Android::TestBannerAdId, "/6300978111", Ios::TestBannerAdId, "/2934735716"},
        {Android::TestBannerRectAdId, "/6300978111", Ios::TestBannerRectAdId, "/2934735716"},
        {Android::TestInterstitialAdId, "/1033173712", Ios::TestInterstitialAdId, "/4411468910"},
        {Android::TestInterstitialVideoAdId, "/8691691433", Ios::TestInterstitialVideoAdId, "/5135589807"},
        {Android::TestNativeAdvancedAdId, "/2247696110", Ios::TestNativeAdvancedAdId, "/3986624511"},
        {Android::TestNativeAdvancedVideoAdId, "/1044960115", Ios::TestNativeAdvancedVideoAdId, "/2521693316"},
        {Android::TestRewardedAdId, "/5224354917", Ios::TestRewardedAdId, "/1712485313"},
        {Android::TestRewardedInterstitialAdId, "/5354046379", Ios::TestRewardedInterstitialAdId, "/6978759866"},
    };
    for (const auto& row : ids) {
        EXPECT_EQ(row.id(), prefix + row.android);
        EXPECT_EQ(row.iosId(), prefix + row.ios);
    }
    EXPECT_EQ(ProductInfo::ProductName(), "Throne Trouble");
    // Links are the product's to supply; any that is set must be one the application can open.
    for (const std::string& link : {ProductInfo::ClsLinks::RateUs(), ProductInfo::ClsLinks::RateUs_iOS(),
                                    ProductInfo::ClsLinks::MoreGames(), ProductInfo::ClsLinks::PrivacyPolicy()})
        if (!link.empty()) {
            EXPECT_TRUE(link.starts_with("https://") || link.starts_with("http://")) << link;
        }
}

}  // namespace
