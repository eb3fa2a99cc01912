/*
 * Backs an ad test screen with operations registered by name. A reward comes in through
 * AddRewardAmount(), which adds it to the shared running total, rewrites the total's text and
 * opens the result panel; RewardedAdWasSuccessful() sets the message text separately. Showing and
 * hiding a panel both go through one ads helper, which takes the direction as a bool.
 */
#include "game/menus/TestAds.h"


#include "ads/fullscreen/StaticMethods.h"
#include "engine/core/Application.h"
#include "engine/core/FloatText.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {
// Runs during static initialisation, because the bool gets its value by calling the lambda.
const bool registered = [] {
    engine::RegisterComponent<TestAds>("TestAds")
        .Field("cgRewardedAdResult", &TestAds::cgRewardedAdResult)
        .Field("txtRewardedAdResult", &TestAds::txtRewardedAdResult)
        .Field("txtTotalCash", &TestAds::txtTotalCash)
        .Operation("RewardedAdWasSuccessful", &TestAds::RewardedAdWasSuccessful)
        .Operation("AddRewardAmount", &TestAds::AddRewardAmount)
        .Operation("ReloadScene", &TestAds::ReloadScene)
        .Operation("QuitApplication", &TestAds::QuitApplication)
        .Operation("ShowCanvasGroup", &TestAds::ShowCanvasGroup)
        .Operation("HideCanvasGroup", &TestAds::HideCanvasGroup);
    return true;
}();
}  // namespace


void TestAds::RewardedAdWasSuccessful(std::string _msg) { txtRewardedAdResult->text = std::move(_msg); }

void TestAds::AddRewardAmount(float _val) {
    *totalCash += _val;
    // Shows the sum so far, not this reward: 10 and then 5 on a fresh total reads 15.
    txtTotalCash->text = engine::ShortestText(totalCash);
    ShowCanvasGroup(cgRewardedAdResult);
}

void TestAds::ReloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }

void TestAds::QuitApplication() { engine::Application::Quit(); }

void TestAds::ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg) {
    VeltoAdScripts::StaticMethods::ShowCanvasGroup(cg, true);
}

void TestAds::HideCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg) {
    VeltoAdScripts::StaticMethods::ShowCanvasGroup(cg, false);
}
