/*
 * Starts a delayed scene load when automatic loading is on, and resets the global time scale
 * around each step. With it off, the component only looks after the time scale.
 */
#include "game/menus/MySceneLoader.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"

namespace {
const bool registered = [] {
    engine::RegisterComponent<MySceneLoader>("MySceneLoader")
        .Field("AutoLoadNextScene", &MySceneLoader::AutoLoadNextScene)
        .Field("UpdateTimeScale", &MySceneLoader::UpdateTimeScale)
        .Field("TargetSceneId", &MySceneLoader::TargetSceneId)
        .Field("SceneLoadDelay", &MySceneLoader::SceneLoadDelay);
    return true;
}();
}  // namespace

void MySceneLoader::Start() {
    engine::Time::SetTimeScale(1);
    if (AutoLoadNextScene) {
        engine::Time::SetTimeScale(1);
        StartCoroutine(DelaySceneLoad());
        engine::Time::SetTimeScale(1);
    }
}

void MySceneLoader::Update() {
    // Repeated each frame because the delay runs in scaled time: a pause set by other code during
    // the wait would otherwise stall it.
    if (UpdateTimeScale) engine::Time::SetTimeScale(1);
}

engine::Routine MySceneLoader::DelaySceneLoad() {
    // The target is read after the wait, so a change to TargetSceneId during the delay still
    // counts.
    co_await engine::WaitForSeconds(SceneLoadDelay);
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(TargetSceneId);
    engine::Time::SetTimeScale(1);
}
