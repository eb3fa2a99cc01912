/*
 * Exercises the ad test screen in two ways: on objects built in code, and on a scene file whose
 * buttons are wired to the screen's operations. The fixture boots straight into the screen's scene
 * and keeps pointers to its component and result panel, which the scene's builder refreshes on
 * every build. Many operations are called by name through TypeRegistry, so the tests cover their
 * registration as well as their effect. Reloading goes through the scene manager and needs a tick
 * before its result can be seen.
 */
#include "game/menus/TestAds.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ObjectPath.h"
#include "engine/data/SceneFiles.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/data/DataProbe.h"

using namespace engine;

namespace {

// The ad test screen behind one other scene, as in the product's build list's last places.
struct TestAdsTest : ::testing::Test {
    Engine engine;
    TestAds* screen = nullptr;
    CanvasGroup* panel = nullptr;
    int builds = 0;

    // The members have their default values before this body runs, so the builder can safely count
    // and store into them once the scene is built.
    TestAdsTest() {
        SceneManager::AddScene("Ending", [] {});
        SceneManager::AddScene("AdTest", [this] {
            // Counting the builds lets the reload test tell a rebuilt scene from one that was
            // simply left alone. The pointers set below are replaced too, so after a reload they
            // lead to the new objects.
            builds++;
            GameObject* root = GameObject::Create("AdTest");
            screen = root->AddComponent<TestAds>();
            GameObject* result = GameObject::Create("Result", root);
            panel = result->AddComponent<CanvasGroup>();
            // Starts hidden, so that a visible panel in a test is the work of the operation just
            // called.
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
    // The argument is passed as a float, and a false result means that the name or the argument
    // was not accepted.
    ASSERT_TRUE(TypeRegistry::Call(*screen, "AddRewardAmount", 10.0f));
    ASSERT_TRUE(TypeRegistry::Call(*screen, "AddRewardAmount", 10.0f));
    EXPECT_EQ(screen->txtTotalCash->text, "20");
    EXPECT_EQ(panel->alpha, 1);
    EXPECT_TRUE(panel->interactable && panel->blocksRaycasts);
    // 20 + 2.5 gives "22.5", while the whole total above is written without a decimal point.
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
    // The 10 added here and the 10 added after the reload go to two different components, yet the
    // text reads 20, so the total cannot live in the component itself.
    screen->AddRewardAmount(10);
    ASSERT_TRUE(TypeRegistry::Call(*screen, "ReloadScene"));
    // The reload is carried out during this tick; before it, screen still points to the old
    // component.
    engine.Tick(0.02f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "AdTest");
    EXPECT_EQ(builds, 2);
    screen->AddRewardAmount(10);
    EXPECT_EQ(screen->txtTotalCash->text, "20");

    ASSERT_TRUE(TypeRegistry::Call(*screen, "QuitApplication"));
    EXPECT_TRUE(Application::QuitRequested());
}

// The screen as a scene file wires it: "Show" opens the result panel, whose own "Close" button
// hides it again; a hidden panel's buttons take no clicks.
TEST(TestAdsScene, ButtonsWiredInTheSceneFileShowAndHideThePanel) {
    Engine engine;
    datatest::TempFolder folder;
    // Objects are named by their path from the root, and TestAds refers to children that appear
    // later in the text, so references can only be resolved once the whole tree is known.
    const auto file = folder.Write("AdTest.scene.json", R"({"name": "AdTest", "objects": [
      {"name": "AdTest", "components": [{"type": "TestAds", "fields": {"cgRewardedAdResult": "AdTest/Result",
         "txtRewardedAdResult": "AdTest/Result/Message", "txtTotalCash": "AdTest/Result/Total"}}],
       "children": [
         {"name": "Show", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "AdTest", "component": "TestAds", "operation": "ShowCanvasGroup",
             "argument": {"object": "AdTest/Result", "component": "CanvasGroup"}}]}}]},
         {"name": "Result",
          "components": [{"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": false, "blocksRaycasts": false}}],
          "children": [
            {"name": "Message", "components": [{"type": "Text"}]},
            {"name": "Total", "components": [{"type": "Text"}]},
            {"name": "Close", "components": [{"type": "Button", "fields": {"onClick": [
               {"target": "AdTest", "component": "TestAds", "operation": "HideCanvasGroup",
                "argument": {"object": "AdTest/Result", "component": "CanvasGroup"}}]}}]}]}]}
    ]})");
    // AddToBuildList returns the index of the added scene, which is what Boot expects.
    engine.Boot(SceneFiles::AddToBuildList(file));
    engine.Tick(0.02f);
    GameObject* result = ObjectPath::FindLoaded("AdTest/Result");
    ASSERT_NE(result, nullptr) << "the scene file loads";
    auto* panel = result->GetComponent<CanvasGroup>();
    auto button = [](const char* path) { return ObjectPath::FindLoaded(path)->GetComponent<Button>(); };
    ASSERT_TRUE(panel && button("AdTest/Show") && button("AdTest/Result/Close"));

    button("AdTest/Result/Close")->Click();
    EXPECT_EQ(panel->alpha, 0) << "the hidden panel's button took the click";
    // Show is a sibling of Result, not a child, so the hidden group does not keep it from being
    // clicked.
    button("AdTest/Show")->Click();
    EXPECT_EQ(panel->alpha, 1);
    EXPECT_TRUE(panel->interactable && panel->blocksRaycasts);
    button("AdTest/Result/Close")->Click();
    EXPECT_EQ(panel->alpha, 0);
    EXPECT_FALSE(panel->interactable || panel->blocksRaycasts);
}

}  // namespace
