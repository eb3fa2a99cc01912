#include <gtest/gtest.h>

#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/advertising/Advertisement.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "game/gameplay/PlayerPosition.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using VeltoAdScripts::AdsManager;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

// The level controller alone, on an object that never becomes active (the request needs none of
// the level), with no ads manager until the request brings one; the ad network counts as
// initialised and the test-mode SDK can show a banner.
struct RectangleADTest : ::testing::Test {
    testsupport::AdFixtureResources resources;
    Engine engine;
    PlayerPosition* level = nullptr;

    void SetUp() override {
        SceneManager::AddScene("Level 1", [] {});
        engine.Boot(0);
        GameObject* player = GameObject::Create("Player");
        player->SetActive(false);
        level = player->AddComponent<PlayerPosition>();
        Access::SetUnityAdsInitialized(true);
        VeltoAdScripts::SO_AdsManager::Instance()->ResetDeviceMemoryFilters();
        Application::Settings().systemMemorySizeMb = 1024;
        AdServiceSettings settings;
        settings.initializationSeconds = 0;
        engine.GetSystem<AdService>().Configure(settings);
        Advertisement::Initialize("1234567", true, nullptr);
        engine.Step(2);
    }

    // The manager comes from its template with no network list; the level's banner uses Unity.
    AdsManager& Manager() {
        AdsManager* manager = AdsManager::Instance();
        manager->FncInitializeAdNetworks();
        manager->IncludedAdNetworks = {AdNetworks::Unity};
        return *manager;
    }
};

TEST_F(RectangleADTest, TheBoundOperationAsksForAnAdaptiveTopBannerOnTheIncludedNetworks) {
    AdsManager& manager = Manager();
    LogCapture log;
    ASSERT_TRUE(TypeRegistry::Call(*level, "RectangleAD"));
    ASSERT_TRUE(TypeRegistry::Call(*level, "RectangleAD"));

    int requests = 0;
    for (const LogLine& line : log.Lines())
        requests += line.text == "FncShowBanner(). | BannerType:  Adaptive | BannerPosition:  Top";
    EXPECT_EQ(requests, 2);  // each press is a full request, gate included
    EXPECT_EQ(manager.GetBannerPosition(), BannerPositions::Top);
    EXPECT_EQ(Access::BannerSize(manager), std::make_pair(728, 90));
    EXPECT_EQ(Access::CurrentAdNetworks(manager), manager.IncludedAdNetworks);
    EXPECT_TRUE(engine.GetSystem<AdService>().Banner().showing);
}

TEST_F(RectangleADTest, WithAdsOffTheRequestIsRefusedAndNothingShows) {
    Access::SetAllowAds(Manager(), false);
    LogCapture log;
    level->RectangleAD();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Ads not allowed."));
    EXPECT_FALSE(engine.GetSystem<AdService>().Banner().showing);
    EXPECT_EQ(AdsManager::Instance()->GetBannerPosition(), BannerPositions::None);
}

TEST_F(RectangleADTest, TheRequestBringsTheManagerIntoBeingAndFailsOnlyWhileQuitting) {
    ASSERT_TRUE(GameObject::FindObjectsOfType<AdsManager>(true).empty());
    level->RectangleAD();
    EXPECT_EQ(GameObject::FindObjectsOfType<AdsManager>(true).size(), 1u);

    Application::Quit();
    engine.Step(1);
    EXPECT_THROW(level->RectangleAD(), MissingReferenceError);
}

}  // namespace
