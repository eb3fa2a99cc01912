/*
 * Clicks a button from code and checks whether its listeners run. A click counts only if the
 * button, its parents and any active enclosing CanvasGroup allow it. Listeners come in two kinds,
 * callbacks added in code and persistent ones that name an operation on a component, and an
 * exception from a listener ends up in the log instead of with the caller.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

namespace {

struct ButtonTest : ::testing::Test {
    // Declared first because members are initialised in order, and the objects below are created
    // while this engine exists.
    Engine engine;
    GameObject* panel = GameObject::Create("panel");
    GameObject* object = GameObject::Create("btn", panel);
    Button* button = object->AddComponent<Button>();
    int clicks = 0;

    void SetUp() override { button->onClick.AddListener([this] { clicks++; }); }
};

TEST_F(ButtonTest, ClickReachesListenersOnlyWhenTheButtonCanBePressed) {
    const struct {
        const char* name;
        bool interactable;
        bool enabled;
        bool panelActive;
        bool groupInteractable;
        bool groupEnabled;
        int clicks;
    } cases[] = {
        {"pressable", true, true, true, true, true, 1},
        {"not interactable", false, true, true, true, true, 0},
        {"disabled", true, false, true, true, true, 0},
        {"parent inactive", true, true, false, true, true, 0},
        {"enclosing group locked", true, true, true, false, true, 0},
        {"locked group switched off", true, true, true, false, false, 1},
    };
    auto* group = panel->AddComponent<CanvasGroup>();
    for (const auto& c : cases) {
        // The counter and all five switches are set anew for each case, so no case depends on the
        // one before.
        clicks = 0;
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        panel->SetActive(c.panelActive);
        group->interactable = c.groupInteractable;
        group->SetEnabled(c.groupEnabled);
        button->Click();
        EXPECT_EQ(clicks, c.clicks) << c.name;
    }
}

TEST_F(ButtonTest, ListenerExceptionIsLoggedAndClickReturns) {
    LogCapture log;
    // Added after the fixture's counting listener, so a count of 1 shows that the earlier listener
    // had already run.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    EXPECT_NO_THROW(button->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Button on 'btn': exception in Click: boom"));
}

TEST_F(ButtonTest, PersistentListenerCallsTheWiredOperation) {
    auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
    // Keeps the source from starting by itself, so that only the click can make it play.
    music->playOnAwake = false;
    button->onClick.AddPersistentListener({music, "Play", {}});
    button->Click();
    EXPECT_TRUE(music->IsPlaying());
}

}  // namespace
