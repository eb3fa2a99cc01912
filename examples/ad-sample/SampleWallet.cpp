#include "SampleWallet.h"

#include "engine/advertising/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace {

// Registered by type name, so that scene files can place the component and wire its operations.
const bool registered = [] {
    engine::RegisterComponent<SampleWallet>("SampleWallet")
        .Field("coinsLabel", &SampleWallet::coinsLabel)
        .Field("consentLabel", &SampleWallet::consentLabel)
        .Field("consentPanel", &SampleWallet::consentPanel)
        .Operation("GrantReward", &SampleWallet::GrantReward)
        .Operation("AskConsent", &SampleWallet::AskConsent)
        .Operation("Note", &SampleWallet::Note);
    return true;
}();

const char* StatusText(engine::ConsentService::Status status) {
    switch (status) {
        case engine::ConsentService::Status::Obtained: return "obtained";
        case engine::ConsentService::Status::NotRequired: return "not required";
        case engine::ConsentService::Status::Required: return "required, not given";
        case engine::ConsentService::Status::Unknown: break;
    }
    return "unknown";
}

}  // namespace

void SampleWallet::Start() {
    if (coinsLabel) coinsLabel->text = "Coins: 0";
    // A scene without a consent panel asks nothing.
    if (consentPanel) AskConsent();
}

void SampleWallet::GrantReward(int amount) {
    coins_ += amount;
    if (coinsLabel) coinsLabel->text = "Coins: " + std::to_string(coins_);
    Note("reward granted, coins " + std::to_string(coins_));
}

void SampleWallet::AskConsent() {
    if (consentLabel) consentLabel->text = "Consent: asking...";
    engine::Ref<SampleWallet> self(this);
    // The answer comes on a later frame; the wallet may be gone by then (a scene change).
    consentPanel->GatherConsent([self](const std::string& error) {
        SampleWallet* wallet = self.Get();
        if (!wallet) return;
        const auto status = engine::Engine::Current().GetSystem<engine::ConsentService>().ConsentStatus();
        const std::string answer = error.empty() ? StatusText(status) : "error: " + error;
        if (wallet->consentLabel) wallet->consentLabel->text = "Consent: " + answer;
        wallet->Note("consent answered, " + answer);
    });
}

void SampleWallet::Note(std::string text) { engine::Log::Info("Sample: " + text); }
