/*
 * Links the consent service to a small panel. Each request hands the service a completion that
 * first informs the caller and then queues the panel's updates through OnMainThread. The updates
 * hold the panel weakly and look it up again when they run, because an answer may come after the
 * panel is gone.
 */
#include "ads/triggers/AdsConsentHandler.h"

#include <utility>

#include "ads/core/AdsManager.h"
#include "ads/core/Temp.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace VeltoAdScripts {

namespace {

engine::ConsentService& Service() { return engine::Engine::Current().GetSystem<engine::ConsentService>(); }

void DebugLog(const std::string& msg) {
    if (Temp::IsDebugBuild) engine::Log::Info(msg);
}

}  // namespace

void AdsConsentHandler::Start() {
    // The panel starts hidden and the privacy button locked; UpdatePrivacyButton sets the button
    // from the service's state later.
    if (engine::Canvas* canvas = myCanvas.Get()) canvas->SetEnabled(false);
    if (engine::Button* button = _privacyButton.Get()) button->interactable = false;
}

std::function<void(const std::string&)> AdsConsentHandler::CompletionFor(Completion onComplete) {
    engine::Ref<AdsConsentHandler> self(this);
    return [self, onComplete = std::move(onComplete)](const std::string& error) {
        // The caller's completion is optional, since calling an empty std::function throws. It
        // runs even when the panel no longer exists; only the panel's own updates depend on that.
        if (onComplete) onComplete(error);
        if (AdsConsentHandler* live = self.Get()) {
            live->UpdateErrorPopup(error);
            live->UpdatePrivacyButton();
        }
    };
}

void AdsConsentHandler::GatherConsent(Completion onComplete) {
    DebugLog("Gathering consent.");
    Service().GatherConsent(CompletionFor(std::move(onComplete)));
}

void AdsConsentHandler::ShowPrivacyOptionsForm(Completion onComplete) {
    DebugLog("Showing privacy options form.");
    Service().ShowPrivacyOptionsForm(CompletionFor(std::move(onComplete)));
}

void AdsConsentHandler::ResetConsentInformation() {
    // Reset comes first so that the button update reads the state left by it.
    Service().Reset();
    UpdatePrivacyButton();
}

void AdsConsentHandler::Close() {
    if (engine::Canvas* canvas = myCanvas.Get()) canvas->SetEnabled(false);
}

void AdsConsentHandler::UpdatePrivacyButton() {
    engine::Ref<AdsConsentHandler> self(this);
    // The service is asked inside the job, so the button reflects the requirement at the time the
    // job runs, not when it was queued.
    OnMainThread([self] {
        AdsConsentHandler* live = self.Get();
        if (!live) return;
        if (engine::Button* button = live->_privacyButton.Get()) button->interactable = Service().IsPrivacyOptionsRequired();
    });
}

void AdsConsentHandler::UpdateErrorPopup(std::string message) {
    engine::Ref<AdsConsentHandler> self(this);
    // The job owns the message because it may run after this call has returned.
    OnMainThread([self, message = std::move(message)] {
        AdsConsentHandler* live = self.Get();
        // An empty message means success and changes nothing, so an error already on display stays
        // until Close hides the canvas.
        if (!live || message.empty()) return;
        if (engine::Canvas* canvas = live->myCanvas.Get()) canvas->SetEnabled(true);
        if (engine::GameObject* popup = live->_errorPopup.Get()) popup->SetActive(true);
        if (engine::Text* text = live->_errorText.Get()) text->text = message;
    });
}

void AdsConsentHandler::OnMainThread(std::function<void()> job) {
    // With a manager the job is handed to ExecuteInUpdate; without one it runs on the calling
    // thread before this returns.
    if (AdsManager* manager = AdsManager::Instance()) manager->ExecuteInUpdate(std::move(job));
    else job();
}

// Runs during static initialisation. The strings are the names under which fields and operations
// are registered, so renaming a member leaves them unchanged.
const bool AdsConsentHandler::registered_ = [] {
    engine::RegisterComponent<AdsConsentHandler>("VeltoAdScripts.AdsConsentHandler")
        .Field("myCanvas", &AdsConsentHandler::myCanvas)
        .Field("_privacyButton", &AdsConsentHandler::_privacyButton)
        .Field("_errorPopup", &AdsConsentHandler::_errorPopup)
        .Field("_errorText", &AdsConsentHandler::_errorText)
        // From a control: without a caller's own completion.
        .Operation("GatherConsent", +[](AdsConsentHandler& h) { h.GatherConsent({}); })
        .Operation("ShowPrivacyOptionsForm", +[](AdsConsentHandler& h) { h.ShowPrivacyOptionsForm({}); })
        .Operation("ResetConsentInformation", &AdsConsentHandler::ResetConsentInformation)
        .Operation("Close", &AdsConsentHandler::Close);
    return true;
}();

const bool AdsConsentHandler_Web::registered_ = [] {
    engine::RegisterComponent<AdsConsentHandler_Web>("VeltoAdScripts.AdsConsentHandler_Web");
    return true;
}();

}  // namespace VeltoAdScripts
