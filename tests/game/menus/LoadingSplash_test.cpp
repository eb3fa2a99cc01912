#include "game/menus/LoadingSplash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;

struct LoadingSplashTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    LoadingSplash* splash = nullptr;
    Text* label = nullptr;

    void Build(std::vector<std::string> texts) {
        GameObject* o = GameObject::Create("splash");
        label = o->AddComponent<Text>();
        splash = o->AddComponent<LoadingSplash>();
        splash->loading = label;
        splash->TextArray = std::move(texts);
    }
    // The label's text after each change, with the real time of the frame it changed in.
    std::vector<std::pair<float, std::string>> Changes(float seconds) {
        std::vector<std::pair<float, std::string>> changes;
        std::string last = label->text;
        for (int frame = 1; frame * kFrame < seconds + kFrame / 2; frame++) {
            engine.Tick(kFrame);
            if (label->text != last) changes.emplace_back(frame * kFrame, last = label->text);
        }
        return changes;
    }
};

TEST_F(LoadingSplashTest, CyclesTheTextsEveryHalfSecond) {
    Build({"Loading.", "Loading..", "Loading..."});
    const auto changes = Changes(2.8f);
    const std::vector<std::string> expected = {"Loading.", "Loading..", "Loading...", "Loading.", "Loading.."};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].second, expected[i]);
        // Half a second per text, plus the frame that starts the next cycle and at most one frame
        // for the half second made of 0.02 s steps.
        const float gap = changes[i].first - (i == 0 ? 0 : changes[i - 1].first);
        EXPECT_GE(gap, 0.5f);
        EXPECT_LE(gap, 0.5f + 2 * kFrame + 0.001f);
    }
    EXPECT_EQ(splash->index, 2);
}

TEST_F(LoadingSplashTest, WithoutTextsItReportsTheFieldOnceAndStops) {
    Build({});
    engine.Step(100);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "TextArray"));
    EXPECT_EQ(label->text, "");
}

}  // namespace
