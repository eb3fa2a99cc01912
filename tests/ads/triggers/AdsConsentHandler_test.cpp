/*
 * Checks how AdsConsentHandler turns the answers of the engine's ConsentService into state on a
 * small panel built in code. A test configures the service, starts a request on the handler, steps
 * the engine and then reads the result. Completion callbacks append to a shared list, so the
 * answers and their number can be compared with what the canvas, the button and the error text
 * show.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/triggers/AdsConsentHandler.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/ads/core/AdNetworkFixture.h"

using namespace engine;

namespace VeltoAdScripts {
// Sits in VeltoAdScripts instead of the unnamed namespace below, so that a friend declaration in
// the handler can name it.
class AdsConsentHandlerTestAccess {
public:
    static void Wire(AdsConsentHandler& h, Canvas* canvas, Button* privacy, Text* error) {
        h.myCanvas = canvas;
        h._privacyButton = privacy;
        h._errorText = error;
        // The popup is the error text's own object, so activating the popup and showing the text
        // are one step here.
        h._errorPopup = &error->GetGameObject();
    }
    static void UpdateErrorPopup(AdsConsentHandler& h, std::string message) { h.UpdateErrorPopup(std::move(message)); }
};
}  // namespace VeltoAdScripts

using namespace VeltoAdScripts;

namespace {

// The consent panel as a scene holds it: a canvas with a privacy button and an error text.
struct AdsConsentHandlerTest : ::testing::Test {
    // The fixture comes first because it owns the engine that the members below take their service
    // from; being first, it is also destroyed last.
    testsupport::AdNetworkFixture f;
    ConsentService& service = f.engine.GetSystem<ConsentService>();
    GameObject* panel = GameObject::Create("ConsentPanel");
    Canvas* canvas = panel->AddComponent<Canvas>();
    Button* privacy = GameObject::Create("PrivacyBtn", panel)->AddComponent<Button>();
    Text* error = GameObject::Create("ErrorText", panel)->AddComponent<Text>();
    AdsConsentHandler* handler = panel->AddComponent<AdsConsentHandler>();
    LogCapture log;
    std::vector<std::string> answers;

    void SetUp() override {
        // The handler was added with these references unset, so they are wired before
        // StartInitialised.
        AdsConsentHandlerTestAccess::Wire(*handler, canvas, privacy, error);
        f.StartInitialised();
    }
    AdsConsentHandler::Completion Record() {
        // An empty string means success. It is stored as "ok" so that a failed comparison reads
        // clearly.
        return [this](std::string e) { answers.push_back(e.empty() ? "ok" : e); };
    }
};

TEST_F(AdsConsentHandlerTest, ThePanelStartsHiddenAndThePrivacyButtonFollowsWhetherTheFormIsRequired) {
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(privacy->interactable);
    ConsentSettings settings;
    settings.gather = ConsentSettings::Gather::Obtained;
    settings.privacyOptionsRequired = true;
    service.Configure(settings);
    handler->GatherConsent(Record());
    EXPECT_TRUE(log.Has(LogLevel::Info, "Gathering consent."));
    f.Step(5);
    EXPECT_EQ(answers, std::vector<std::string>{"ok"});
    EXPECT_TRUE(privacy->interactable);
    EXPECT_FALSE(canvas->Enabled()) << "no error, nothing to show";

    handler->ShowPrivacyOptionsForm(Record());
    EXPECT_TRUE(log.Has(LogLevel::Info, "Showing privacy options form."));
    f.Step(5);
    EXPECT_EQ(answers.back(), "ok");

    handler->ResetConsentInformation();
    EXPECT_FALSE(privacy->interactable);
}

TEST_F(AdsConsentHandlerTest, AnErrorOpensThePanelWithItsMessageAndAnEmptyOneChangesNothing) {
    ConsentSettings settings;
    settings.gather = ConsentSettings::Gather::Error;
    settings.errorMessage = "Consent service unreachable";
    service.Configure(settings);
    // Switched off first, so the later ActiveSelf check proves that the handler switched it on.
    error->GetGameObject().SetActive(false);
    handler->GatherConsent(Record());
    f.Step(5);
    EXPECT_EQ(answers, std::vector<std::string>{"Consent service unreachable"});
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(error->GetGameObject().ActiveSelf()) << "the error popup shows";
    EXPECT_EQ(error->text, "Consent service unreachable");

    handler->Close();
    EXPECT_FALSE(canvas->Enabled());
    AdsConsentHandlerTestAccess::UpdateErrorPopup(*handler, "");
    EXPECT_FALSE(canvas->Enabled());
}

TEST_F(AdsConsentHandlerTest, AnErrorFromAnotherThreadReachesThePanelOnTheMainThreadNextFrame) {
    // The join guarantees that the call has returned before the canvas is checked. The canvas is
    // still hidden then, because the change waits for the next step on the main thread.
    std::thread worker([this] { AdsConsentHandlerTestAccess::UpdateErrorPopup(*handler, "late"); });
    worker.join();
    EXPECT_FALSE(canvas->Enabled());
    f.Step(1);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(error->text, "late");
}

}  // namespace
