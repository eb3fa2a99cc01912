#include "ads/fullscreen/StaticMethods.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using VeltoAdScripts::StaticMethods;

namespace {

struct CanvasGroupCase {
    const char* name;
    bool useDefault;
    bool isOn;
    float alpha;
    bool flags;
};

TEST(StaticMethodsCanvasGroup, ShowsOrHidesTheWholeGroup) {
    const CanvasGroupCase cases[] = {
        {"isOn omitted shows", true, false, 1.0f, true},
        {"on", false, true, 1.0f, true},
        {"off", false, false, 0.0f, false},
    };
    for (const auto& c : cases) {
        Engine engine;
        auto* group = GameObject::Create("panel")->AddComponent<CanvasGroup>();
        // Start from the opposite state, so that every field has to change.
        group->alpha = c.alpha == 1.0f ? 0.0f : 1.0f;
        group->interactable = group->blocksRaycasts = !c.flags;
        if (c.useDefault) StaticMethods::ShowCanvasGroup(group);
        else StaticMethods::ShowCanvasGroup(group, c.isOn);
        EXPECT_EQ(group->alpha, c.alpha) << c.name;
        EXPECT_EQ(group->interactable, c.flags) << c.name;
        EXPECT_EQ(group->blocksRaycasts, c.flags) << c.name;
    }
}

TEST(StaticMethodsCanvasGroup, IgnoresAGroupThatIsGone) {
    Engine engine;
    GameObject* panel = GameObject::Create("panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.25f;
    Ref<CanvasGroup> ref = group;
    GameObject::DestroyImmediate(panel);
    EXPECT_NO_THROW(StaticMethods::ShowCanvasGroup(ref, true));
    EXPECT_NO_THROW(StaticMethods::ShowCanvasGroup({}, false));
}

TEST(StaticMethodsPauseGame, FreezesTimeAndAudioThenResumesAtExactlyOne) {
    Engine engine;
    Time::SetTimeScale(0.3f);
    StaticMethods::PauseGame(true);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::Pause());

    // Scaled time stands still while paused.
    const float before = Time::TimeSinceStart();
    engine.Step(5);
    EXPECT_EQ(Time::TimeSinceStart(), before);

    StaticMethods::PauseGame(false);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the scale before the pause is not restored";
    EXPECT_FALSE(AudioListener::Pause());
}

}  // namespace
