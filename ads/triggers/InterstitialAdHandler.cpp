/*
 * Sends interstitial load and show requests to the ads manager and passes the closing of a shown
 * ad on to a designer event. The manager is told of the full-page call at trigger time, the
 * request itself follows after any delay, and the close callback arrives later through a weak
 * reference.
 */
#include "ads/triggers/InterstitialAdHandler.h"

#include "ads/core/AdsManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

// Runs for Load as well as Show, since the chosen action is not consulted.
void InterstitialAdHandler::OnTriggered() { Manager().FncFullpageAdCalled(); }

void InterstitialAdHandler::Action() {
    BeginAction();
    AdsManager& manager = Manager();
    if (FullscreenAdAction == FullscreenAdActions::Load) {
        manager.FncLoadInterstitialAd(IncludedAdNetworks);
    } else if (FullscreenAdAction == FullscreenAdActions::Show) {
        engine::Ref<InterstitialAdHandler> self(this);
        // The callback goes with the request: the slot is the manager's to fill, when it accepts it.
        manager.FncShowInterstitialAd(IncludedAdNetworks, CloseCallback(this, [self] {
            if (InterstitialAdHandler* live = self.Get()) live->InterstitialRewardAdCloseCallbackRecieved();
        }));
    }
}

void InterstitialAdHandler::InterstitialRewardAdCloseCallbackRecieved() { InterstitialRewardAdCloseCallback.Invoke(); }

const bool InterstitialAdHandler::registered_ = [] {
    auto b = engine::RegisterComponent<InterstitialAdHandler>("VeltoAdScripts.InterstitialAdHandler");
    RegisterAdFields(b);
    RegisterSceneChangeFields(b);
    // EventFunctions is a member of the base class, hence BaseField instead of b.Field.
    BaseField(b, "EventFunctions", &SceneChangingAd::EventFunctions);
    b.Field("InterstitialRewardAdCloseCallback", &InterstitialAdHandler::InterstitialRewardAdCloseCallback);
    return true;
}();

}  // namespace VeltoAdScripts
