#include "game/menus/skipIntro.h"

#include "engine/core/SceneManager.h"
#include "engine/data/Register.h"
#include "engine/storage/PlayerPrefs.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<skipIntro>("skipIntro")
        .Operation("ChangeScene", &skipIntro::ChangeScene)
        .Operation("SKIP", &skipIntro::SKIP);
    return true;
}();
}  // namespace

void skipIntro::Start() {
    // A fresh start opens the menu at its first screen, whatever the last session left behind.
    engine::PlayerPrefs::SetInt("LevelComplete", 0);
    Invoke("ChangeScene", IntroSeconds);
}

void skipIntro::ChangeScene() { engine::SceneManager::LoadScene(1); }

void skipIntro::SKIP() {
    // The time-out could otherwise fall due in the same frame as the click and replace the
    // skip's target before the load takes effect.
    CancelInvoke();
    engine::SceneManager::LoadScene(2);
}
