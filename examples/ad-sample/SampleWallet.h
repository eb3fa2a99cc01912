#pragma once

#include <string>

#include "ads/triggers/AdsConsentHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The sample's own component: the player's coins, paid by the rewarded button's result event, and
// the consent question, asked at start and by the consent button. What it shows is on screen
// (coinsLabel, consentLabel; either may be left unset) and in the log ("Sample: ...").
class SampleWallet : public engine::Component {
public:
    engine::Ref<engine::Text> coinsLabel;
    engine::Ref<engine::Text> consentLabel;
    engine::Ref<VeltoAdScripts::AdsConsentHandler> consentPanel;

    // The rewarded video was watched to its end: pays amount coins.
    void GrantReward(int amount);
    // Asks the consent panel to gather consent and shows the answer.
    void AskConsent();
    // Writes a line of the sample's to the log ("Sample: " + text).
    void Note(std::string text);

protected:
    void Start() override;

private:
    int coins_ = 0;
};
