#pragma once

#include "ads/core/AdShowResults.h"
#include "ads/triggers/Ad.h"

namespace VeltoAdScripts {

// Loads or shows a rewarded video when triggered and relays its result to one of three events.
// At enabling, a Show handler hides its own object while no rewarded ad is available (unless
// _autoHideRewardedAdIfNotLoaded is off).
class RewardedAdHandler : public SceneChangingAd {
public:
    engine::UnityEvent RewardAdCallbackResultFinished;
    engine::UnityEvent RewardAdCallbackResultSkipped;
    engine::UnityEvent RewardAdCallbackResultFailed;

    // The ads manager's call with the video's result; ignored while disabled.
    void RewardCallbackHandler(AdShowResults result);

protected:
    void OnTriggered() override;
    void Action() override;
    void AfterEnable() override;

private:
    bool _autoHideRewardedAdIfNotLoaded = true;

    static const bool registered_;
};

}  // namespace VeltoAdScripts
