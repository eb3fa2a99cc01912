/*
 * Turns ad and consent outcomes into text on a result panel and adds up rewards. The operations
 * are registered by name, so scene data can bind to them. Consent takes two steps: a progress
 * message goes up first, then the handler's callback replaces it with the final answer. The reward
 * total is static, so it outlives the component when the scene reloads.
 */
#include "game/menus/TestAds.h"


#include "ads/fullscreen/StaticMethods.h"
#include "ads/triggers/AdsConsentHandler.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatText.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {
// The lambda runs during static initialisation, which registers the component without an explicit
// call.
const bool registered = [] {
    engine::RegisterComponent<TestAds>("TestAds")
        .Field("cgRewardedAdResult", &TestAds::cgRewardedAdResult)
        .Field("txtRewardedAdResult", &TestAds::txtRewardedAdResult)
        .Field("txtTotalCash", &TestAds::txtTotalCash)
        .Field("consentHandler", &TestAds::consentHandler)
        .Operation("RewardedAdWasSuccessful", &TestAds::RewardedAdWasSuccessful)
        .Operation("AddRewardAmount", &TestAds::AddRewardAmount)
        .Operation("GatherConsent", &TestAds::GatherConsent)
        .Operation("ReloadScene", &TestAds::ReloadScene)
        .Operation("QuitApplication", &TestAds::QuitApplication)
        .Operation("ShowCanvasGroup", &TestAds::ShowCanvasGroup)
        .Operation("HideCanvasGroup", &TestAds::HideCanvasGroup);
    return true;
}();

// What gathering consent ended with, as the result panel says it.
std::string ConsentResult(const std::string& error) {
    // An error takes precedence: the service's status is not consulted when the handler reports
    // one.
    if (!error.empty()) return "Consent: error - " + error;
    switch (engine::Engine::Current().GetSystem<engine::ConsentService>().ConsentStatus()) {
        case engine::ConsentService::Status::Obtained: return "Consent: obtained";
        case engine::ConsentService::Status::NotRequired: return "Consent: not required";
        case engine::ConsentService::Status::Required: return "Consent: required, not given";
        // Leaves the switch for the shared return below, which also answers for a value matching
        // no case.
        case engine::ConsentService::Status::Unknown: break;
    }
    return "Consent: unknown";
}
}  // namespace


void TestAds::GatherConsent() {
    VeltoAdScripts::AdsConsentHandler* handler = consentHandler.Get();
    // Without a handler no callback would ever come, so the panel says so at once.
    if (!handler) {
        RewardedAdWasSuccessful("Consent: no consent handler");
        ShowCanvasGroup(cgRewardedAdResult);
        return;
    }
    // Written before the request, so that even an answer given during the call replaces this text
    // and not the other way round.
    RewardedAdWasSuccessful("Consent: gathering...");
    ShowCanvasGroup(cgRewardedAdResult);
    // The callback holds a Ref instead of this: if the component is gone when the answer arrives,
    // Get gives null and the answer is dropped.
    engine::Ref<TestAds> self(this);
    handler->GatherConsent([self](std::string error) {
        if (TestAds* live = self.Get()) {
            live->RewardedAdWasSuccessful(ConsentResult(error));
            live->ShowCanvasGroup(live->cgRewardedAdResult);
        }
    });
}

void TestAds::RewardedAdWasSuccessful(std::string _msg) { txtRewardedAdResult->text = std::move(_msg); }

// The label shows the running total, not the single reward: 5 followed by 2.5 reads as 7.5.
void TestAds::AddRewardAmount(float _val) {
    *totalCash += _val;
    txtTotalCash->text = engine::ShortestText(totalCash);
    ShowCanvasGroup(cgRewardedAdResult);
}

// Loads the active scene again by its own build index, so it works from whichever scene holds this
// component.
void TestAds::ReloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex); }

void TestAds::QuitApplication() { engine::Application::Quit(); }

void TestAds::ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg) {
    VeltoAdScripts::StaticMethods::ShowCanvasGroup(cg, true);
}

void TestAds::HideCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg) {
    VeltoAdScripts::StaticMethods::ShowCanvasGroup(cg, false);
}
