#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace VeltoAdScripts {
class AdsConsentHandler;
}  // namespace VeltoAdScripts

// The ad test screen: shows each button's result (the ads' and the consent's) and the running
// total of rewards, reloads the scene and quits.
class TestAds : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cgRewardedAdResult;
    engine::Ref<engine::Text> txtRewardedAdResult;
    engine::Ref<engine::Text> txtTotalCash;
    // Gathers consent for the Consent button; its answer is shown like the ads' results.
    engine::Ref<VeltoAdScripts::AdsConsentHandler> consentHandler;
    // Rewards received since the application started; kept across scene reloads.
    static inline engine::RunStatic<float> totalCash{0};

    void RewardedAdWasSuccessful(std::string _msg);
    void AddRewardAmount(float _val);
    // Asks the consent handler to gather consent and shows its answer in the result panel.
    void GatherConsent();
    void ReloadScene();
    void QuitApplication();
    void ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg);
    void HideCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg);
};
