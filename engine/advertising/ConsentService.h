#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/advertising/ConsentSettings.h"
#include "engine/core/DeferredCalls.h"
#include "engine/core/Engine.h"

namespace engine {

// The test-mode user-consent service beside the ad service: gathers consent (which may show a
// consent form), tells whether the privacy-options form must be offered, shows that form, and
// resets what it knows. Answers come after a latency in real time, at the start of a frame, on the
// main thread, never inside the call that asked, each inside the error boundary of DeferredCalls (a
// completion that throws is logged and the other answers due still come). One per Engine
// (Engine::GetSystem<ConsentService>()). Main thread only.
class ConsentService : public EngineSystem {
public:
    enum class Status { Unknown, Required, NotRequired, Obtained };
    // Called with the error message; empty when there was none.
    using Completion = std::function<void(const std::string& error)>;

    void Configure(ConsentSettings settings) { settings_ = std::move(settings); }
    const ConsentSettings& Settings() const { return settings_; }

    void GatherConsent(Completion onComplete);
    // Fails at once (next frame) when the form is not required.
    void ShowPrivacyOptionsForm(Completion onComplete);
    // Forgets the consent gathered: status unknown, no form required.
    void Reset();

    Status ConsentStatus() const { return status_; }
    bool CanRequestAds() const { return status_ == Status::Obtained || status_ == Status::NotRequired; }
    bool IsPrivacyOptionsRequired() const { return privacyOptionsRequired_; }
    int GatherCalls() const { return gatherCalls_; }
    int FormShows() const { return formShows_; }

    void BeginFrame() override;

private:

    ConsentSettings settings_;
    Status status_ = Status::Unknown;
    bool privacyOptionsRequired_ = false;
    int gatherCalls_ = 0;
    int formShows_ = 0;
    DeferredCalls pending_{"Consent"};
};

}  // namespace engine
