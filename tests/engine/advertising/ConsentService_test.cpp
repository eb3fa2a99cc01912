/*
 * Runs the consent service against scripted outcomes: a test configures what gathering will yield,
 * asks for it, steps the engine and compares the answers its completions collected. Gathering and
 * showing the form both answer through a completion in a later frame, with an empty text for
 * success. The status left by gathering decides whether the privacy form may be shown, so the
 * order of the two matters. The consent settings are also read from the JSON document of the ad
 * settings.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/advertising/AdServiceSettings.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct ConsentServiceTest : ::testing::Test {
    Engine engine;
    ConsentService& service = engine.GetSystem<ConsentService>();
    std::vector<std::string> answers;
    void SetUp() override {
        SceneManager::AddScene("Empty", [] {});
        engine.Boot(0);
    }
    // The completion holds a pointer to the fixture, so it must not run after the test has ended.
    // An empty error is written down as "ok", which makes success visible in the list.
    ConsentService::Completion Record() {
        return [this](const std::string& error) { answers.push_back(error.empty() ? "ok" : error); };
    }
};

TEST_F(ConsentServiceTest, GatheringEndsAfterItsLatencyInRealTimeWithTheScriptedOutcome) {
    // A dismissed form is not an error: the answer is "ok" while the status stays Required. Only
    // Error passes on the message, and it leaves the status Unknown.
    struct Case {
        ConsentSettings::Gather gather;
        ConsentService::Status status;
        std::string answer;
        bool formRequired;
    };
    const Case cases[] = {
        {ConsentSettings::Gather::Obtained, ConsentService::Status::Obtained, "ok", true},
        {ConsentSettings::Gather::NotRequired, ConsentService::Status::NotRequired, "ok", false},
        {ConsentSettings::Gather::Dismissed, ConsentService::Status::Required, "ok", true},
        {ConsentSettings::Gather::Error, ConsentService::Status::Unknown, "no network", false},
    };
    for (const Case& c : cases) {
        // The cases share one service, so the status of the case before has to be forgotten first.
        service.Reset();
        answers.clear();
        ConsentSettings settings;
        settings.gather = c.gather;
        settings.errorMessage = "no network";
        // Set in all cases, yet the form is required in only two of them: the setting has no
        // effect when consent is not required or gathering failed.
        settings.privacyOptionsRequired = true;
        service.Configure(settings);
        Time::SetTimeScale(0);
        service.GatherConsent(Record());
        engine.Step(3, 0.125f);
        EXPECT_TRUE(answers.empty()) << "not before half a second";
        // Three frames gave 0.375 s; these two make it 0.625 s, past the half second.
        engine.Step(2, 0.125f);
        EXPECT_EQ(answers, std::vector<std::string>{c.answer});
        EXPECT_EQ(service.ConsentStatus(), c.status);
        EXPECT_EQ(service.IsPrivacyOptionsRequired(), c.formRequired);
    }
    Time::SetTimeScale(1);
}

TEST_F(ConsentServiceTest, TheFormShowsOnlyWhenRequiredAndResetForgetsTheConsent) {
    ConsentSettings settings;
    settings.gather = ConsentSettings::Gather::Obtained;
    settings.privacyOptionsRequired = true;
    settings.formError = "form closed by the system";
    service.Configure(settings);
    // Nothing has been gathered yet, so the form is refused in spite of the setting. The refusal
    // needs one frame and no latency.
    service.ShowPrivacyOptionsForm(Record());
    engine.Step(1, 0.125f);
    EXPECT_EQ(answers, std::vector<std::string>{"The privacy options form is not required"});
    service.GatherConsent(Record());
    engine.Step(5, 0.125f);
    service.ShowPrivacyOptionsForm(Record());
    engine.Step(5, 0.125f);
    EXPECT_EQ(answers.back(), "form closed by the system");
    // The refused request is not counted, while the form that ended with an error is.
    EXPECT_EQ(service.FormShows(), 1);
    service.Reset();
    EXPECT_EQ(service.ConsentStatus(), ConsentService::Status::Unknown);
    EXPECT_FALSE(service.IsPrivacyOptionsRequired());
}

TEST(ConsentSettings, TheRunnerFormReadsEveryMemberAndRefusesBadOnes) {
    const AdServiceSettings settings = AdServiceSettings::FromJson(nlohmann::json::parse(
        R"({"consent": {"gather": "ERROR", "message": "m", "privacyOptionsRequired": true, "formError": "f", "seconds": 2}})"));
    EXPECT_EQ(settings.consent.gather, ConsentSettings::Gather::Error);
    EXPECT_EQ(settings.consent.errorMessage, "m");
    EXPECT_TRUE(settings.consent.privacyOptionsRequired);
    EXPECT_EQ(settings.consent.formError, "f");
    EXPECT_EQ(settings.consent.seconds, 2.0f);
    // Errors carry the path from the root of the document, so they begin with the name of the
    // consent section.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"consent": []})", "consent: expected an object"},
        {R"({"consent": {"gather": "YES"}})", "consent.gather: expected"},
        {R"({"consent": {"seconds": -1}})", "consent.seconds: expected seconds"},
        {R"({"consent": {"form": 1}})", "consent: unknown member \"form\""},
    };
    for (const auto& [text, message] : bad) {
        try {
            AdServiceSettings::FromJson(nlohmann::json::parse(text));
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

TEST_F(ConsentServiceTest, AThrowingCompletionIsLoggedAndTheOtherAnswersOfItsFrameStillCome) {
    LogCapture log;
    service.GatherConsent(Record());
    // The throwing completion stands between two others, so the second "ok" proves that the rest
    // of the queue is still served.
    service.GatherConsent([](const std::string&) { throw std::runtime_error("the panel is gone"); });
    service.GatherConsent(Record());
    service.ShowPrivacyOptionsForm(Record());
    // One frame of a whole second passes the half-second latency, so all four answers fall due in
    // the same Step.
    EXPECT_NO_THROW(engine.Step(1, 1.0f));
    // Due first, the form's refusal comes first.
    EXPECT_EQ(answers, (std::vector<std::string>{"The privacy options form is not required", "ok", "ok"}));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Consent: exception in GatherConsent: the panel is gone"));
}
