/*
 * Plays the ending as two coroutines started together: one steps both figures through the clip
 * changes, the other counts down to the menu. A button leaves early, cancelling the countdown
 * through its stored handle before loading another scene.
 */
#include "game/menus/ENdingAnimation.h"

#include "engine/animation/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/menus/ProductLinks.h"

using namespace engine;

namespace {
const bool registered = [] {
    RegisterComponent<ENdingAnimation>("ENdingAnimation")
        .Field("player", &ENdingAnimation::player)
        .Field("partner", &ENdingAnimation::partner)
        .Operation("RateUs", &ENdingAnimation::RateUs)
        .Operation("BackBtn", &ENdingAnimation::BackBtn);
    return true;
}();

constexpr int kLoadingBuildIndex = 1;
constexpr int kMenuBuildIndex = 2;
// Game seconds from the start of the ending to the return to the menu.
constexpr float kEndingLength = 50;
}  // namespace

void ENdingAnimation::Start() {
    // Both coroutines wait in game time, so a scale of 0 left by an earlier scene would hold them
    // at their first wait.
    Time::SetTimeScale(1);
    StartCoroutine(Clips());
    backToMenu_ = StartCoroutine(BackToMenu());
}

void ENdingAnimation::CrossFadeBoth(const char* clip) {
    player->CrossFade(clip);
    partner->CrossFade(clip);
}

// Clip changes at 7.833, 15.233, 15.933, 32.433 and 38.433 s.
Routine ENdingAnimation::Clips() {
    co_await WaitForSeconds(7.833f);
    CrossFadeBoth("Idle");
    co_await WaitForSeconds(7.4f);
    CrossFadeBoth("Running");
    co_await WaitForSeconds(0.7f);
    CrossFadeBoth("Idle");
    co_await WaitForSeconds(16.5f);
    CrossFadeBoth("Running");
    co_await WaitForSeconds(6);
    // The last change: 50 - 38.433 leaves 11.567 s of "Idle" before the menu loads.
    CrossFadeBoth("Idle");
}

Routine ENdingAnimation::BackToMenu() {
    co_await WaitForSeconds(kEndingLength);
    SceneManager::LoadScene(kMenuBuildIndex);
}

void ENdingAnimation::Leave() {
    // Without this the countdown could still request the menu after the button's own load.
    StopCoroutine(backToMenu_);
    SceneManager::LoadScene(kLoadingBuildIndex);
}

void ENdingAnimation::RateUs() {
    ProductLinks::Open(ProductLinks::RateUsLink, "the store page");
    Leave();
}

void ENdingAnimation::BackBtn() {
    // MainMenu::Start opens the level screen when this reads 1; with 0 it opens the first screen.
    PlayerPrefs::SetInt("LevelComplete", 0);
    Leave();
}
