/*
 * Builds lists of timed input events, through chained calls and from JSON, and checks what
 * Events() then holds. The chained form shows the ordering rule, the JSON form shows which key
 * gives which kind of event, and a table of bad inputs shows that parsing throws
 * std::invalid_argument with a message saying what is wrong and where. No engine is started, so no
 * frame ever runs here.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

TEST(InputScriptTest, EventsAreOrderedByFrameThenByTheOrderAdded) {
    InputScript s;
    // Frames are added as 5, 2, 5, 2, so the result is the two frame 2 events and then the two
    // frame 5 events, each pair still in the order of its calls. A sort that is not stable could
    // swap them.
    s.ReleaseButton(5, "Jump").PressButton(2, "Jump").SetAxis(5, "Vertical", 1).PressKey(2, 304);
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].kind, InputEventKind::ButtonPress);
    EXPECT_EQ(e[1].kind, InputEventKind::KeyPress);
    EXPECT_EQ(e[2].kind, InputEventKind::ButtonRelease);
    EXPECT_EQ(e[3].kind, InputEventKind::Axis);
}

TEST(InputScriptTest, ReadsTheRunnersFileForm) {
    const auto j = nlohmann::json::parse(R"([
        {"frame": 3, "axis": "Horizontal", "value": -1},
        {"frame": 4, "press": "Jump"}, {"frame": 6, "release": "Jump"},
        {"frame": 7, "pressKey": 304}, {"frame": 9, "releaseKey": 304},
        {"frame": 10, "pressPointer": 0}, {"frame": 11, "releasePointer": 0}
    ])");
    const InputScript script = InputScript::FromJson(j);
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].name, "Horizontal");
    EXPECT_EQ(e[0].value, -1);
    EXPECT_EQ(e[2].kind, InputEventKind::ButtonRelease);
    EXPECT_EQ(e[2].frame, 6u);
    EXPECT_EQ(e[3].code, 304);
    EXPECT_EQ(e[6].kind, InputEventKind::PointerRelease);
}

TEST(InputScriptTest, MalformedItemsAreRefusedWithTheirPlace) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"frame": 1})", "a list of events"},
        {R"([{"press": "Jump"}])", "input event 0: needs a \"frame\""},
        {R"([{"frame": 0, "press": "Jump"}])", "input event 0: needs a \"frame\" of 1 or more"},
        {R"([{"frame": 1, "press": "Jump"}, {"frame": 2, "axis": "Vertical"}])", "input event 1: an axis needs"},
        {R"([{"frame": 1, "pressKey": "shift"}])", "\"pressKey\" must be an integer"},
        {R"([{"frame": 1, "jump": true}])", "needs one of axis, press"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::FromJson(nlohmann::json::parse(c.json));
            // Reached only when nothing was thrown; ADD_FAILURE records that and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
