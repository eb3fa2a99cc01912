/*
 * Checks when the analytics components write their event to the log, and when the manager's
 * initialization wait begins and ends. Objects are spawned from JSON trees, then the tests step
 * the engine, toggle components or click buttons. For the events the log is the only output
 * examined, so the exact line text, "Msg: " followed by the message, is what ties a count to an
 * event.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/FirebaseAnalyticsEvent.h"
#include "analytics/FirebaseEvent.h"
#include "analytics/FirebaseManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectTemplate.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "tests/support/AdFixtureResources.h"

using namespace engine;
using namespace VeltoScripts;
using nlohmann::json;

namespace {

// Creates the object described as in a template file: every field is set before its creation and
// enable moments run, as a scene's are.
GameObject* Spawn(const json& tree) {
    std::shared_ptr<ObjectTemplate> plan = ObjectTemplate::FromJson(tree, "test object");
    return Resources::Instantiate(*plan);
}

// The button is listed ahead of the event component. Leaving it out gives the missing-button case,
// whose error quotes the object name "Event" set here.
json EventObject(const std::string& type, const json& fields, bool withButton = true) {
    json components = json::array();
    if (withButton) components.push_back({{"type", "Button"}});
    components.push_back({{"type", type}, {"fields", fields}});
    return {{"name", "Event"}, {"components", components}};
}

// Compares whole lines, not fragments: "Msg: " counts only events with an empty message and would
// not match "Msg: tap".
int LinesWithText(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Info && line.text == text) n++;
    return n;
}

// The engine is declared last, so it is destroyed first, while the log capture and the resource
// store still exist.
struct AnalyticsEventsTest : ::testing::Test {
    testsupport::ResourceStoreScope resources;
    LogCapture log;
    Engine engine;
};

// The counts are running totals, not counts per phase. OnEnable reads 1, 1, 4, 4: one line at
// creation, none from the first frame, three from the re-enables and none from the clicks.
struct PointCase {
    EventLogPoints point;
    // Event lines written so far, after each phase.
    int created, firstFrame, threeDisableEnableCycles, twoClicks;
};

TEST_F(AnalyticsEventsTest, AnEventIsWrittenAtItsPointOnly) {
    const PointCase cases[] = {
        {EventLogPoints::OnEnable, 1, 1, 4, 4},
        {EventLogPoints::Start, 0, 1, 1, 1},
        {EventLogPoints::OnDisable, 0, 0, 3, 3},
        {EventLogPoints::Click, 0, 0, 0, 2},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE("EventLogPoint " + std::to_string(static_cast<int>(c.point)));
        // The capture is shared by all the cases, so the lines of the previous case, including any
        // written while its object was destroyed, must go before the next spawn.
        log.Clear();
        GameObject* object = Spawn(EventObject(
            "VeltoScripts.FirebaseEvent",
            {{"firebaseEventMsg", "level_start"}, {"EventLogPoint", static_cast<int>(c.point)}}));
        ASSERT_NE(object, nullptr);
        auto* event = object->GetComponent<FirebaseEvent>();
        EXPECT_EQ(LinesWithText(log, "Msg: level_start"), c.created);

        engine.Step(1);
        EXPECT_EQ(LinesWithText(log, "Msg: level_start"), c.firstFrame);

        for (int i = 0; i < 3; i++) {
            event->SetEnabled(false);
            event->SetEnabled(true);
            // A frame runs after each re-enable, so start work that wrongly ran again would show.
            // The Start case stays at 1 through all three cycles.
            engine.Step(1);
        }
        EXPECT_EQ(LinesWithText(log, "Msg: level_start"), c.threeDisableEnableCycles);

        object->GetComponent<Button>()->Click();
        object->GetComponent<Button>()->Click();
        EXPECT_EQ(LinesWithText(log, "Msg: level_start"), c.twoClicks);
        // Compares lines of every level with the expected total, so a stray warning fails the case
        // even when the event count is right.
        EXPECT_EQ(static_cast<int>(log.Lines().size()), c.twoClicks)
            << "nothing but the event lines";
        GameObject::DestroyImmediate(object);
    }
}

TEST_F(AnalyticsEventsTest, ClickEventsAreWrittenInReleaseBuildsAndWhenCalledByDesignerWiring) {
    // The event lines must not depend on the debug switch, so this test runs with it off.
    Application::Settings().isDebugBuild = false;
    GameObject* object =
        Spawn(EventObject("VeltoScripts.FirebaseAnalyticsEvent", {{"firebaseEventMsg", ""}}));
    ASSERT_NE(object, nullptr);
    engine.Step(1);
    EXPECT_EQ(LinesWithText(log, "Msg: "), 0) << "nothing before a click";

    object->GetComponent<Button>()->Click();
    EXPECT_EQ(LinesWithText(log, "Msg: "), 1);
    // Calls the method by its registered name, as designer wiring does, without going through the
    // button. It adds exactly one more line.
    ASSERT_TRUE(TypeRegistry::Call(*object->GetComponent<FirebaseAnalyticsEvent>(), "LogEvent"));
    EXPECT_EQ(LinesWithText(log, "Msg: "), 2);
}

TEST_F(AnalyticsEventsTest, AClickEventWithoutAButtonFailsAtStartAndRecordsNothing) {
    const json objects[] = {
        EventObject("VeltoScripts.FirebaseEvent",
                    {{"firebaseEventMsg", "tap"}, {"EventLogPoint", 3}}, false),
        EventObject("VeltoScripts.FirebaseAnalyticsEvent", {{"firebaseEventMsg", "tap"}}, false),
    };
    for (const json& tree : objects) {
        log.Clear();
        GameObject* object = Spawn(tree);
        ASSERT_NE(object, nullptr);
        // The error is counted after the first frame, once the component has had its chance to
        // look for the button.
        engine.Step(1);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "There is no Button on 'Event'"));

        // A button added after the failed start is not picked up, so clicking it writes nothing,
        // even with another frame to run.
        object->AddComponent<Button>()->Click();
        engine.Step(1);
        EXPECT_EQ(LinesWithText(log, "Msg: tap"), 0);
        GameObject::DestroyImmediate(object);
    }
}

TEST_F(AnalyticsEventsTest, AButtonOutlivingItsEventComponentRecordsNothing) {
    GameObject* object =
        Spawn(EventObject("VeltoScripts.FirebaseAnalyticsEvent", {{"firebaseEventMsg", "tap"}}));
    ASSERT_NE(object, nullptr);
    engine.Step(1);
    // Destroys only the component and keeps the button. The click that follows must find no event
    // to write and raise no error.
    GameObject::DestroyImmediate(object->GetComponent<FirebaseAnalyticsEvent>());
    object->GetComponent<Button>()->Click();
    EXPECT_EQ(LinesWithText(log, "Msg: tap"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Both handler fields name the same child by path, and each is expected to resolve to the
// component of its own type there. The null field stays an empty reference.
json ManagerObject(float initializationDelay) {
    return {{"name", "Firebase"},
            {"components",
             {{{"type", "VeltoScripts.FirebaseManager"},
               {"fields",
                {{"initializationDelay", initializationDelay},
                 {"FirebasePluginHandlers",
                  {{"AnalyticsHandler", "Firebase/Handlers"},
                   {"MessagingHandler", "Firebase/Handlers"},
                   {"RemoteConfigHandler", nullptr}}}}}}}},
            {"children",
             {{{"name", "Handlers"},
               {"components",
                {{{"type", "VeltoScripts.FirebaseAnalyticsHandler"}},
                 {{"type", "VeltoScripts.FirebaseMessagingHandler"}}}}}}}};
}

TEST_F(AnalyticsEventsTest, TheManagerWaitsItsInitializationDelayAfterStarting) {
    GameObject* object = Spawn(ManagerObject(0.5f));
    ASSERT_NE(object, nullptr);
    auto* manager = object->GetComponent<FirebaseManager>();
    EXPECT_EQ(FirebaseManager::Instance(), manager);
    const auto& handlers = manager->FirebasePluginHandlers;
    EXPECT_NE(handlers.AnalyticsHandler.Get(), nullptr);
    EXPECT_NE(handlers.MessagingHandler.Get(), nullptr);
    EXPECT_TRUE(handlers.RemoteConfigHandler.IsNone());
    // Creating the object does not begin the wait; it is first seen pending after frames have run.
    EXPECT_FALSE(manager->IsInitializationPending()) << "nothing before the first frame";

    // At 0.02 s a step, 20 steps fall short of the 0.5 s delay, and the 10 after them go past it.
    engine.Step(20);  // 0.4 s
    EXPECT_TRUE(manager->IsInitializationPending());
    engine.Step(10);  // 0.6 s
    EXPECT_FALSE(manager->IsInitializationPending());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Does without the fixture because it needs a new engine for each delay, so that no manager from
// the previous round is around.
TEST(AnalyticsManager, WithoutADelayTheManagerStartsNoWait) {
    testsupport::ResourceStoreScope resources;
    // A negative delay is treated like zero: no wait is pending after the first frame.
    for (float delay : {0.0f, -1.0f}) {
        Engine run;
        auto* manager = Spawn(ManagerObject(delay))->GetComponent<FirebaseManager>();
        run.Step(1);
        EXPECT_FALSE(manager->IsInitializationPending()) << "delay " << delay;
    }
}

}  // namespace
