/*
 * Checks which scene each loading method of SceneLoader ends in, and what its loading screen shows
 * on the way. Tests register empty scenes, boot one of them, create a loader and step the engine,
 * since a load takes effect only in a later frame. Immediate loads need one step, while background
 * loads are given more. A loader that must be inspected after its load is kept across scenes; the
 * others go away with the scene they were created in.
 */
#include "scenes/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/core/AdResources.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using VeltoAdScripts::EnumSceneLoadingMethods;
using VeltoAdScripts::SceneLoader;

namespace {

// A build of `count` empty scenes; each test boots the one it starts from.
struct SceneLoaderTest : ::testing::Test {
    Engine engine;
    void Build(int count, int start) {
        for (int i = 0; i < count; i++) SceneManager::AddScene("Scene " + std::to_string(i), [] {});
        engine.Boot(start);
        engine.Step(1);
    }
    int Active() { return SceneManager::GetActiveScene().buildIndex; }

    // A loader with its loading screen, kept across loads so that it sees its load to the end.
    SceneLoader* LoaderWithScreen(bool setUpBeforeCreation = false, std::function<void(SceneLoader&)> setUp = {}) {
        // Fields written between BeginBuild and EndBuild are in place before the loader's Start
        // runs, which an automatic load depends on.
        engine.BeginBuild();
        GameObject* root = GameObject::Create("Loader");
        // Without this the loader and its canvas would be destroyed by the load, and the checks
        // that follow it would read dead objects.
        GameObject::DontDestroyOnLoad(root);
        auto* loader = root->AddComponent<SceneLoader>();
        loader->ShowUI = true;
        loader->Ui.CnvLoading = GameObject::Create("Canvas", root)->AddComponent<Canvas>();
        loader->Ui.CnvLoading->SetEnabled(false);
        loader->Ui.ImgBarFg = GameObject::Create("Bar", root)->AddComponent<Image>();
        loader->Ui.SdrProgressBar = GameObject::Create("Slider", root)->AddComponent<Slider>();
        loader->Ui.TxtProgress = GameObject::Create("Text", root)->AddComponent<Text>();
        // setUp is called only when the flag is true as well; passing a function alone has no
        // effect.
        if (setUpBeforeCreation && setUp) setUp(*loader);
        engine.EndBuild();
        return loader;
    }
};

TEST(SceneLoaderTargets, EveryMethodNeverReturnsToTheSplash) {
    const struct {
        const char* name;
        int count, active;
        EnumSceneLoadingMethods method;
        // Only the first row uses sceneId. The others pass 0 and expect a different scene, so a
        // method that wrongly used the argument would be noticed. With six scenes, next from 5
        // would be 6, which is outside the build, and goes to 1 because 0 is the splash. Previous
        // from 1 or 0 also ends at 1.
        int sceneId, expected;
    } cases[] = {
        {"load 4", 6, 2, EnumSceneLoadingMethods::FncLoadScene, 4, 4},
        {"restart", 6, 3, EnumSceneLoadingMethods::FncRestartScene, 0, 3},
        {"next", 6, 2, EnumSceneLoadingMethods::FncLoadNextScene, 0, 3},
        {"next from the last wraps to 1", 6, 5, EnumSceneLoadingMethods::FncLoadNextScene, 0, 1},
        {"prev from 5", 6, 5, EnumSceneLoadingMethods::FncLoadPrevScene, 0, 4},
        {"prev from 2 stops at 1", 6, 2, EnumSceneLoadingMethods::FncLoadPrevScene, 0, 1},
        {"prev from 1", 6, 1, EnumSceneLoadingMethods::FncLoadPrevScene, 0, 1},
        {"prev from 0", 6, 0, EnumSceneLoadingMethods::FncLoadPrevScene, 0, 1},
    };
    // Runs every row twice, by direct call and through UiLoadScene, which must agree on the
    // target.
    for (bool viaUi : {false, true}) {
        for (const auto& c : cases) {
            // A new engine for each row, so that scenes registered for one row do not add to the
            // count of the next.
            Engine fresh;
            for (int i = 0; i < c.count; i++) SceneManager::AddScene("S" + std::to_string(i), [] {});
            fresh.Boot(c.active);
            fresh.Step(1);
            auto* loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
            if (viaUi) {
                loader->UiLoadScene(c.method, c.sceneId);
            } else {
                switch (c.method) {
                    case EnumSceneLoadingMethods::FncLoadScene: loader->FncLoadScene(c.sceneId, false, true); break;
                    case EnumSceneLoadingMethods::FncRestartScene: loader->FncRestartScene(); break;
                    case EnumSceneLoadingMethods::FncLoadNextScene: loader->FncLoadNextScene(); break;
                    default: loader->FncLoadPrevScene(); break;
                }
            }
            // A direct call loads immediately and is done after one frame; the UI path loads in
            // the background and gets 15.
            fresh.Step(viaUi ? 15 : 1);
            EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.expected) << c.name << (viaUi ? " (UI)" : "");
        }
    }
}

TEST_F(SceneLoaderTest, MainMenuFromTheSplashOnly) {
    Build(4, 0);
    auto* loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
    loader->FncLoadMainMenuFromSplash(true);
    engine.Step(1);
    EXPECT_EQ(Active(), 1);
    SceneManager::LoadScene(2);
    engine.Step(1);
    // The first loader went away with its scene, so a new one is needed. Called with false, it
    // must leave scene 2 active.
    GameObject::Create("Loader")->AddComponent<SceneLoader>()->FncLoadMainMenuFromSplash(false);
    engine.Step(2);
    EXPECT_EQ(Active(), 2);
}

TEST_F(SceneLoaderTest, BackgroundLoadShowsTheFractionAndHidesTheScreenAtTheEnd) {
    Build(5, 2);
    // Spreads the load over two frames, so that a half-way value can be observed: 0.45, then 0.9.
    SceneManager::SetBackgroundLoadFrames(2);
    SceneLoader* loader = LoaderWithScreen();
    loader->UiLoadScene(EnumSceneLoadingMethods::FncLoadScene, 4);
    EXPECT_TRUE(loader->Ui.CnvLoading->Enabled());
    engine.Step(1);  // the scene manager reports 0.45
    // The bar shows the reported progress divided by 0.9, so 0.45 becomes 0.5 and 0.9 becomes 1,
    // full before the new scene is active.
    EXPECT_EQ(loader->Ui.SdrProgressBar->Value(), 0.5f);
    EXPECT_EQ(loader->Ui.ImgBarFg->FillAmount(), 0.5f);
    EXPECT_EQ(loader->Ui.TxtProgress->text, "0.5");
    engine.Step(1);  // 0.9: a full bar
    EXPECT_EQ(loader->Ui.TxtProgress->text, "1");
    // Leaves time for the scene to be activated and for the loader to take its screen down.
    engine.Step(3);
    EXPECT_EQ(Active(), 4);
    EXPECT_FALSE(loader->Ui.CnvLoading->Enabled());
}

TEST_F(SceneLoaderTest, BackgroundLoadWithoutActivationStillActivates) {
    Build(5, 2);
    auto* loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
    // No Ui part is assigned to this loader, so the load also has to finish without a loading
    // screen.
    loader->FncLoadScene(4, true, false);
    engine.Step(15);
    EXPECT_EQ(Active(), 4);
}

TEST_F(SceneLoaderTest, NoneShowsTheScreenAndLoadsNothing) {
    Build(5, 2);
    SceneLoader* loader = LoaderWithScreen();
    loader->UiLoadScene(EnumSceneLoadingMethods::None, 3);
    engine.Step(15);
    EXPECT_EQ(Active(), 2);
    // With no load there is no end of a load to hide the screen, so it stays up.
    EXPECT_TRUE(loader->Ui.CnvLoading->Enabled());
}

TEST_F(SceneLoaderTest, IndicesOutsideTheBuildAreRefusedAndTheScreenComesDown) {
    Build(3, 1);
    SceneLoader* loader = LoaderWithScreen();
    // Three scenes make 0 to 2 valid: 3 is the first index past the end, -1 lies below the range
    // and 99 far above it.
    for (int bad : {3, -1, 99}) {
        LogCapture log;
        loader->FncLoadScene(bad, false, true);
        loader->UiLoadScene(EnumSceneLoadingMethods::FncLoadScene, bad);
        engine.Step(3);
        EXPECT_EQ(Active(), 1) << bad;
        // One error from each of the two calls. The capture is created inside the loop, so the
        // count starts again for every index.
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << bad;
        EXPECT_FALSE(loader->Ui.CnvLoading->Enabled()) << bad;
    }
}

TEST(SceneLoaderAutomatic, LoadsAtOnceOrAfterAGameTimeDelay) {
    const struct {
        const char* name;
        float delay;
        // In these rows true goes with the background load and false with the immediate one.
        bool syncLoad;
        // The delay counts game time, so 40 frames at scale 0 leave the third row in scene 2. The
        // rows without a delay reach scene 3 although the game is paused.
        int framesAtScaleZero;
        int expectedWhilePaused;
    } cases[] = {
        {"immediate, at once", 0, false, 3, 3},
        {"background, at once", 0, true, 15, 3},
        {"immediate, after 0.5 s", 0.5f, false, 40, 2},
    };
    for (const auto& c : cases) {
        Engine fresh;
        for (int i = 0; i < 5; i++) SceneManager::AddScene("S" + std::to_string(i), [] {});
        fresh.Boot(2);
        fresh.Step(1);
        Time::SetTimeScale(0);
        fresh.BeginBuild();
        auto* loader = GameObject::Create("Loader")->AddComponent<SceneLoader>();
        loader->AutoLoadNextScene = true;
        loader->SyncLoad = c.syncLoad;
        loader->SceneLoadDelay = c.delay;
        fresh.EndBuild();
        fresh.Step(c.framesAtScaleZero);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.expectedWhilePaused) << c.name;
        Time::SetTimeScale(1);
        // Lets the delayed row run out its 0.5 s. For the other two it shows that the load happens
        // once and does not go on to scene 4.
        fresh.Step(40);
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 3) << c.name;
    }
}

TEST_F(SceneLoaderTest, ImmediateAutomaticLoadHidesTheScreenItShowed) {
    Build(5, 2);
    SceneLoader* loader = LoaderWithScreen(true, [](SceneLoader& l) { l.AutoLoadNextScene = true; });
    loader->Ui.CnvLoading->SetEnabled(false);
    engine.Step(1);  // Start: shown, then hidden just before the immediate load
    EXPECT_FALSE(loader->Ui.CnvLoading->Enabled());
    engine.Step(1);
    EXPECT_EQ(Active(), 3);
    // The loader itself stored the target, the active index 2 plus one; it can still be read
    // because the loader was kept.
    EXPECT_EQ(loader->TargetSceneId, 3);
}

TEST_F(SceneLoaderTest, InstanceFindsALoaderOrMakesOneFromTheTemplate) {
    Build(3, 1);
    // No loader exists yet, so this one comes from the template, and the second call must find it
    // instead of making another.
    SceneLoader* made = SceneLoader::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().Name(), "SceneLoader_Ads");
    EXPECT_EQ(SceneLoader::Instance(), made);

    SceneManager::LoadScene(2);
    engine.Step(1);
    auto* placed = GameObject::Create("Placed")->AddComponent<SceneLoader>();
    EXPECT_EQ(SceneLoader::Instance(), placed) << "not kept across loads; the scene's own is found";

    // The placed loader has to be gone at once and the template replaced by null, so that Instance
    // has nothing to find and nothing to create from.
    GameObject::DestroyImmediate(&placed->GetGameObject());
    VeltoAdScripts::AdResources::Provide("SceneLoader_Ads", nullptr);
    EXPECT_THROW(SceneLoader::Instance(), MissingReferenceError);
}

}  // namespace
