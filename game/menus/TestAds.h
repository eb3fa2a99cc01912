#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// The ad test screen: shows rewarded-ad results and the running total of rewards, reloads the
// scene and quits.
class TestAds : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> cgRewardedAdResult;
    engine::Ref<engine::Text> txtRewardedAdResult;
    engine::Ref<engine::Text> txtTotalCash;
    // Rewards received since the application started; kept across scene reloads.
    static inline engine::RunStatic<float> totalCash{0};

    void RewardedAdWasSuccessful(std::string _msg);
    void AddRewardAmount(float _val);
    void ReloadScene();
    void QuitApplication();
    void ShowCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg);
    void HideCanvasGroup(const engine::Ref<engine::CanvasGroup>& cg);
};
