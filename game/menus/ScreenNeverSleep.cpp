/*
 * Sets the device's sleep timeout to NeverSleep when the component starts; static initialisation
 * registers the component by name.
 */
#include "game/menus/ScreenNeverSleep.h"

#include "engine/core/Application.h"
#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<ScreenNeverSleep>("ScreenNeverSleep");
    return true;
}();
}  // namespace

void ScreenNeverSleep::Start() { engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep); }
