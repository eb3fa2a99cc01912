#include "game/menus/TestAds.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The ad test screen behind one other scene, as in the product's build list's last places.
struct TestAdsTest : ::testing::Test {
    Engine engine;
    TestAds* screen = nullptr;
    CanvasGroup* panel = nullptr;
    int builds = 0;

    TestAdsTest() {
        TestAds::totalCash = 0;  // as at application start
        SceneManager::AddScene("Ending", [] {});
        SceneManager::AddScene("AdTest", [this] {
            builds++;
            GameObject* root = GameObject::Create("AdTest");
            screen = root->AddComponent<TestAds>();
            GameObject* result = GameObject::Create("Result", root);
            panel = result->AddComponent<CanvasGroup>();
            panel->alpha = 0;
            panel->interactable = panel->blocksRaycasts = false;
            screen->cgRewardedAdResult = panel;
            screen->txtRewardedAdResult = GameObject::Create("Message", result)->AddComponent<Text>();
            screen->txtTotalCash = GameObject::Create("Total", result)->AddComponent<Text>();
        });
        engine.Boot(1);
        engine.Tick(0.02f);
    }
};

TEST_F(TestAdsTest, RewardsAddUpAndShowTheResultPanel) {
    ASSERT_TRUE(TypeRegistry::Call(*screen, "AddRewardAmount", 10.0f));
    ASSERT_TRUE(TypeRegistry::Call(*screen, "AddRewardAmount", 10.0f));
    EXPECT_EQ(screen->txtTotalCash->text, "20");
    EXPECT_EQ(panel->alpha, 1);
    EXPECT_TRUE(panel->interactable && panel->blocksRaycasts);
    screen->AddRewardAmount(2.5f);
    EXPECT_EQ(screen->txtTotalCash->text, "22.5");

    ASSERT_TRUE(TypeRegistry::Call(*screen, "RewardedAdWasSuccessful", std::string("Rewarded: Finished")));
    EXPECT_EQ(screen->txtRewardedAdResult->text, "Rewarded: Finished");

    screen->HideCanvasGroup(panel);
    EXPECT_EQ(panel->alpha, 0);
    EXPECT_FALSE(panel->interactable || panel->blocksRaycasts);
    screen->ShowCanvasGroup(panel);
    EXPECT_EQ(panel->alpha, 1);
}

TEST_F(TestAdsTest, TheTotalOutlivesAReloadOfTheScreen) {
    screen->AddRewardAmount(10);
    ASSERT_TRUE(TypeRegistry::Call(*screen, "ReloadScene"));
    engine.Tick(0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "AdTest");
    EXPECT_EQ(builds, 2);
    screen->AddRewardAmount(10);
    EXPECT_EQ(screen->txtTotalCash->text, "20");

    ASSERT_TRUE(TypeRegistry::Call(*screen, "QuitApplication"));
    EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
