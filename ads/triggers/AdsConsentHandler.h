#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace VeltoAdScripts {

// The consent and privacy-options panel: gathers the user's consent, shows the privacy-options
// form, resets the consent information, and closes. The privacy button is interactable while the
// form must be offered; an error opens the panel with its message. The service's answers reach
// the panel through the ads manager's main-thread jobs. Main thread only.
class AdsConsentHandler : public engine::Component {
public:
    // Called with the error message, empty when there was none.
    using Completion = std::function<void(std::string)>;

    void GatherConsent(Completion onComplete);
    void ShowPrivacyOptionsForm(Completion onComplete);
    void ResetConsentInformation();
    // Hides the panel.
    void Close();

protected:
    void Start() override;

private:
    friend class AdsConsentHandlerTestAccess;

    // onComplete first, then the panel's own updates.
    std::function<void(const std::string&)> CompletionFor(Completion onComplete);
    void UpdatePrivacyButton();
    void UpdateErrorPopup(std::string message);
    // Runs the job on the main thread through the ads manager, or at once without one.
    static void OnMainThread(std::function<void()> job);

    engine::Ref<engine::Canvas> myCanvas;
    engine::Ref<engine::Button> _privacyButton;
    engine::Ref<engine::GameObject> _errorPopup;  // shown with the error, when assigned
    engine::Ref<engine::Text> _errorText;

    static const bool registered_;
};

// The web build's consent handler: nothing to do there.
class AdsConsentHandler_Web : public engine::Component {
    static const bool registered_;
};

}  // namespace VeltoAdScripts
