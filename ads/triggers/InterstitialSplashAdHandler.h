#pragma once

#include "ads/triggers/Ad.h"

namespace VeltoAdScripts {

// The splash interstitial: loads or shows through the plain interstitial requests (the two share
// the one placement), without a close callback.
class InterstitialSplashAdHandler : public SceneChangingAd {
protected:
    void OnTriggered() override;
    void Action() override;

private:
    static const bool registered_;
};

}  // namespace VeltoAdScripts
