/*
 * Checks that ScreenNeverSleep leaves the sleep timeout alone when it is added and switches it to
 * NeverSleep during the first tick.
 */
#include "game/menus/ScreenNeverSleep.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

TEST(ScreenNeverSleepTest, KeepsTheScreenAwakeFromTheFirstFrame) {
    Engine engine;
    GameObject::Create("awake")->AddComponent<ScreenNeverSleep>();
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
    engine.Tick(0.02f);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
}
