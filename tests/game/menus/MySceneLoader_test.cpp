#include "game/menus/MySceneLoader.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.02f;
// The scene starts on the first frame, the delay's last step may need one more frame (0.02f is a
// little less than 0.02), and a load takes effect on the frame after it is asked for.
constexpr float kLoadLag = 2 * kFrame;

struct LoaderRun {
    int scene = -1;       // the scene active when the run ended
    float loadedAt = -1;  // real seconds until the first load after the boot; -1 when none
};

// Boots a loader scene (index 0, the loader configured by `setup`) before two empty targets and
// runs it for `limit` seconds, setting the time scale to 0 between frames at `pauseAt`.
LoaderRun RunLoader(const std::function<void(MySceneLoader&)>& setup, float limit, float pauseAt = -1) {
    Engine engine;
    SceneManager::AddScene("Loading", [setup] {
        auto* loader = GameObject::Create("loader")->AddComponent<MySceneLoader>();
        if (setup) setup(*loader);
    });
    SceneManager::AddScene("MainMenu", [] {});
    SceneManager::AddScene("Other", [] {});
    engine.Boot(0);
    LoaderRun run;
    const int frames = static_cast<int>(limit / kFrame + 0.5f);
    const int pauseFrame = pauseAt < 0 ? -1 : static_cast<int>(pauseAt / kFrame + 0.5f);
    for (int frame = 1; frame <= frames; frame++) {
        if (frame == pauseFrame) Time::SetTimeScale(0);
        engine.Tick(kFrame);
        if (run.loadedAt < 0 && SceneManager::GetActiveScene().buildIndex != 0) {
            run.loadedAt = frame * kFrame;
        }
    }
    run.scene = SceneManager::GetActiveScene().buildIndex;
    return run;
}

TEST(MySceneLoaderTest, DefaultsLoadIndexOneAfterThreeSecondsEvenWhenSomethingPausedTheGame) {
    // Paused at 1 s: the next frame runs without game time, then the per-frame reset lets the
    // delay go on, so the load is late by that one frame only.
    const LoaderRun run = RunLoader({}, 10, 1.0f);
    EXPECT_EQ(run.scene, 1);
    EXPECT_GE(run.loadedAt, 3.0f + kLoadLag);
    EXPECT_LE(run.loadedAt, 3.0f + kLoadLag + 2 * kFrame);
}

TEST(MySceneLoaderTest, SettingsChooseTheTargetTheDelayAndWhetherTheScaleIsKept) {
    struct Case {
        const char* what;
        bool autoLoad;
        bool updateTimeScale;
        int target;
        float delay;
        float pauseAt;
        int expectScene;
        float expectAt;  // -1: nothing is loaded
    };
    const Case cases[] = {
        {"target and delay are honoured", true, true, 2, 0.5f, -1, 2, 0.5f},
        {"no automatic load", false, true, 1, 0.5f, -1, 0, -1},
        {"a pause holds the delay when the scale is not kept", true, false, 1, 3.0f, 1.0f, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoaderRun run = RunLoader(
            [&](MySceneLoader& l) {
                l.AutoLoadNextScene = c.autoLoad;
                l.UpdateTimeScale = c.updateTimeScale;
                l.TargetSceneId = c.target;
                l.SceneLoadDelay = c.delay;
            },
            6, c.pauseAt);
        EXPECT_EQ(run.scene, c.expectScene);
        if (c.expectAt < 0) {
            EXPECT_EQ(run.loadedAt, -1);
        } else {
            EXPECT_GE(run.loadedAt, c.expectAt + kLoadLag);
            EXPECT_LE(run.loadedAt, c.expectAt + kLoadLag + kFrame);
        }
    }
}

TEST(MySceneLoaderTest, KeepsTheTimeScaleAtOneEveryFrame) {
    Engine engine;
    GameObject::Create("loader")->AddComponent<MySceneLoader>()->AutoLoadNextScene = false;
    Time::SetTimeScale(0);
    engine.Tick(kFrame);
    EXPECT_EQ(Time::TimeScale(), 1) << "Start sets it";
    Time::SetTimeScale(0.25f);
    engine.Tick(kFrame);
    EXPECT_EQ(Time::TimeScale(), 1) << "and every frame after";
}

}  // namespace
