#pragma once

#include "ads/triggers/Ad.h"

namespace VeltoAdScripts {

// Loads or shows an interstitial when triggered; raises InterstitialRewardAdCloseCallback when
// the interstitial it showed closes.
class InterstitialAdHandler : public SceneChangingAd {
public:
    engine::UnityEvent InterstitialRewardAdCloseCallback;

    // The ads manager's call when the interstitial closes; raised even while disabled.
    void InterstitialRewardAdCloseCallbackRecieved();

protected:
    void OnTriggered() override;
    void Action() override;

private:
    static const bool registered_;
};

}  // namespace VeltoAdScripts
