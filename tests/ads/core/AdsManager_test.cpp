/*
 * Checks that one ads manager exists at a time, when it starts, which thread runs the jobs given
 * to it, and how its saved records are read back. The fixture boots an engine into an empty scene,
 * and the first call to Instance then creates the manager; a second scene brings a rival. Frames
 * advance by hand through Step, so a test can look at the state between creation, start and the
 * next frame. The data tests add a temporary folder for the saved files.
 */
#include "ads/core/AdsManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "ads/core/SO_AdTypesManager.h"
#include "ads/core/SO_MainManager.h"
#include "ads/core/Temp.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/SaveFile.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using VeltoAdScripts::AdsManager;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

// Searches the objects instead of asking Instance, which returns a single manager and would hide a
// duplicate.
std::vector<AdsManager*> AllManagers() { return GameObject::FindObjectsOfType<AdsManager>(true); }

// Two empty scenes, the second with a manager object of its own, as a level that was authored with
// one would be.
struct AdsManagerTest : ::testing::Test {
    // Declared before the engine, so the assets are there when the engine is built and outlive it
    // when the fixture is torn down.
    testsupport::AdFixtureResources resources;
    Engine engine;
    void SetUp() override {
        SceneManager::AddScene("Splash", [] {});
        SceneManager::AddScene("Menu", [] { GameObject::Create("SceneManager")->AddComponent<AdsManager>(); });
        engine.Boot(0);
        engine.Step(1);
    }
};

TEST_F(AdsManagerTest, InstanceCreatesOneManagerUnderTheKeptHolder) {
    AdsManager* manager = AdsManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The first call created the manager; this one must find it again and not build a second.
    EXPECT_EQ(AdsManager::Instance(), manager);
    EXPECT_EQ(AllManagers().size(), 1u);

    GameObject* holder = manager->GetGameObject().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->Name(), "AdsManagerHolder");
    // The manager hangs under this holder, so keeping the holder across scene loads keeps the
    // manager too.
    EXPECT_TRUE(holder->KeptAcrossLoads());
    EXPECT_TRUE(Access::IsSingleInstanceEnsured(*manager));
}

TEST_F(AdsManagerTest, ANewcomerWithALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
    AdsManager* first = AdsManager::Instance();
    first->ShowAppOpenAd = false;  // a mark of this manager's own state
    // One frame lets the first manager start, so the newcomer later meets a running one.
    engine.Step(1);
    ASSERT_TRUE(Access::IsStarted(*first));

    SceneManager::LoadScene(1);
    // After two frames both the scene load and the newcomer's removal are over.
    engine.Step(2);
    const std::vector<AdsManager*> managers = AllManagers();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_FALSE(first->ShowAppOpenAd);
    // The newcomer must leave nothing behind under the holder, so the first manager is its one
    // child.
    EXPECT_EQ(first->GetGameObject().Parent()->GetTransform().ChildCount(), 1);
}

TEST_F(AdsManagerTest, StartCopiesTheAdTypeSetOnceAndInitialisingFirstRunsTheStart) {
    AdsManager* manager = AdsManager::Instance();
    EXPECT_FALSE(Access::IsStarted(*manager));
    // No frame has passed since creation. Initialising therefore has to run the start itself, or
    // the ad types below would not be copied yet.
    manager->FncInitializeAdNetworks();
    EXPECT_TRUE(Access::IsStarted(*manager));
    const auto& set = VeltoAdScripts::SO_AdTypesManager::Instance()->SoAdTypes;
    EXPECT_EQ(Access::AdTypes(*manager).RewardedAd, set.RewardedAd);
    EXPECT_NE(Access::AdTypes(*manager).RewardedAd, nullptr);
    // The two ad types must differ, otherwise the equality above could hold even if the wrong
    // member had been copied.
    EXPECT_NE(Access::AdTypes(*manager).RewardedAd, Access::AdTypes(*manager).InterstitialAd);
}

TEST_F(AdsManagerTest, ADisabledManagerClaimsNothingAndNeverStarts) {
    engine.BeginBuild();
    GameObject* object = GameObject::Create("Disabled");
    auto* disabled = object->AddComponent<AdsManager>();
    // The component is disabled before the build ends, so by the time of the checks below it has
    // had no enabled moment in which to claim the holder.
    disabled->SetEnabled(false);
    engine.EndBuild();

    EXPECT_EQ(object->Parent(), nullptr);
    EXPECT_EQ(GameObject::Find("AdsManagerHolder"), nullptr);
    engine.Step(2);
    EXPECT_FALSE(Access::IsStarted(*disabled));
    // On an enabled manager this call runs the start, as the test above shows; a disabled one must
    // refuse.
    disabled->FncInitializeAdNetworks();
    EXPECT_FALSE(Access::IsStarted(*disabled));
    EXPECT_NE(AdsManager::Instance(), disabled);
}

TEST_F(AdsManagerTest, AfterQuitNothingIsCreated) {
    AdsManager::Instance();
    Application::Quit();
    engine.Step(1);
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    // The manager made before quitting still exists. Instance returns null because the application
    // has quit, not because the object is gone.
    EXPECT_EQ(AllManagers().size(), 1u);
}

TEST_F(AdsManagerTest, WithoutTheRootAssetThereIsNoManager) {
    // Must happen before the first call to Instance. SetUp loads just the empty scene, so no
    // manager has been made yet.
    resources.Remove("SO_MainManager");
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_TRUE(AllManagers().empty());
}

TEST_F(AdsManagerTest, WithoutATemplateOnTheRootAssetThereIsNoManager) {
    // Here the root asset is found but names no template, which is a separate way for creation to
    // stop.
    resources.root->AdsManager = nullptr;
    EXPECT_EQ(AdsManager::Instance(), nullptr);
    EXPECT_TRUE(AllManagers().empty());
}

TEST(AdsManagerLogging, TraceLinesOnlyInDebugBuilds) {
    for (bool debug : {true, false}) {
        testsupport::AdFixtureResources resources;
        Engine engine;
        // Has to be set before Instance, because the trace line is written while the manager is
        // created. For the same reason each pass builds a new engine.
        Application::Settings().isDebugBuild = debug;
        LogCapture log;
        AdsManager::Instance();
        EXPECT_EQ(log.Has(LogLevel::Info, "Parent is AdsManagerHolder"), debug) << "debug " << debug;
        EXPECT_EQ(VeltoAdScripts::Temp::IsDebugBuild.Value(), debug);
    }
}

TEST_F(AdsManagerTest, JobsFromTheMainThreadRunAtOnce) {
    AdsManager* manager = AdsManager::Instance();
    int runs = 0;
    manager->ExecuteInUpdate([&] { runs++; });
    // No frame is stepped in between, so the job must have run inside the call.
    EXPECT_EQ(runs, 1);
    EXPECT_NO_THROW(manager->ExecuteInUpdate(nullptr));
}

// The main thread is the engine's, whichever thread that is: a host may run its frames on a thread
// other than the process's first.
TEST(AdsManagerThreads, TheMainThreadIsTheOneThatRunsTheEngine) {
    // Both start at -1, a value no run can leave, and are read after the host thread is joined.
    int runsAtOnce = -1, runsAfterAFrame = -1;
    std::thread host([&] {
        testsupport::AdFixtureResources resources;
        Engine engine;
        AdsManager* manager = AdsManager::Instance();
        int runs = 0;
        manager->ExecuteInUpdate([&] { runs++; });
        runsAtOnce = runs;
        // Joined before the step, so the job is certainly handed over by then. It adds 10 to the 1
        // from the first job, giving 11, where a repeated first job would give 2.
        std::thread([&] { manager->ExecuteInUpdate([&] { runs += 10; }); }).join();
        engine.Step(1);
        runsAfterAFrame = runs;
    });
    host.join();
    EXPECT_EQ(runsAtOnce, 1) << "a job from the engine's thread runs at once";
    EXPECT_EQ(runsAfterAFrame, 11) << "a job from another thread runs at the next frame";
}

// Several threads append at once; every job runs on the main thread at the next frame, each
// thread's jobs in the order it appended them.
TEST_F(AdsManagerTest, JobsFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    AdsManager* manager = AdsManager::Instance();
    engine.Step(1);
    constexpr int kThreads = 4, kJobs = 500;
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // touched by the jobs only, so on the main thread only
    // Atomic because a job that did run on the wrong thread would write it from there.
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kJobs; i++) {
                // The thread number and index are captured by value, since both loop variables
                // will have moved on or gone when the job runs.
                manager->ExecuteInUpdate([&, t, i] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    ran.emplace_back(t, i);
                });
                // Null jobs go in at i = 0, 100, 200, 300 and 400, five per thread. They must be
                // ignored and not upset the count of 2000.
                if (i % 100 == 0) manager->ExecuteInUpdate(nullptr);
            }
        });
    }
    // Frames go on while the threads append.
    while (ran.size() < static_cast<size_t>(kThreads * kJobs) && engine.FrameCount() < 10000) engine.Step(1);
    // The loop above can also end at its frame limit. Joining first and then stepping once more
    // runs whatever the threads appended last.
    for (auto& th : threads) th.join();
    engine.Step(1);

    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kJobs));
    EXPECT_FALSE(offMain);
    std::vector<int> next(kThreads, 0);
    // The threads may interleave, but within one thread the indices must rise by one. For (0,0),
    // (1,0), (0,1) the counters of threads 0 and 1 end at 2 and 1.
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++) << "thread " << t;

    // Nothing runs inside the append itself.
    std::thread late([&] { manager->ExecuteInUpdate([&] { ran.emplace_back(-1, -1); }); });
    late.join();
    EXPECT_EQ(ran.size(), static_cast<size_t>(kThreads * kJobs));
    engine.Step(1);
    EXPECT_EQ(ran.back(), std::make_pair(-1, -1));
}

// The folder is built with the test object, before SetUp runs, so it is in place when the engine
// boots.
struct AdsManagerDataTest : AdsManagerTest {
    TempDataFolder folder;
};

TEST_F(AdsManagerDataTest, LoadDataWithoutSavedKeysKeepsTheRecords) {
    AdsManager* manager = AdsManager::Instance();
    manager->ClsUnity.AppId = "authored";
    manager->ClsAdmob.AdmobRewardRequestAttemts = 7;
    manager->FncLoadData();
    EXPECT_EQ(manager->ClsUnity.AppId, "authored");
    EXPECT_EQ(manager->ClsAdmob.AdmobRewardRequestAttemts, 7);
}

TEST_F(AdsManagerDataTest, SavedRecordsRoundTripAndLoadOnlyOncePerRun) {
    AdsManager* manager = AdsManager::Instance();
    manager->ClsUnity.AppId = "1234567";
    manager->ClsUnity.BannerPosition = SdkBannerAnchor::BottomCenter;
    manager->ClsAdmob.IsBannerAdOn = false;
    manager->ClsAdmob.AdmobBannerRequestRecallDelay = 2.5f;
    manager->FncSaveData();
    ASSERT_TRUE(SaveFile::Exists("ClsAdmob"));
    ASSERT_TRUE(SaveFile::Exists("ClsUnity"));

    // A record saved before a member existed keeps that member's default.
    SaveFile::Save("ClsUnity", nlohmann::json{{"AppId", "1234567"}, {"BannerPosition", 4}});

    // Clears the values in memory, so what is checked after the load can come from the files
    // alone.
    manager->ClsUnity = ClassUnity{};
    manager->ClsAdmob = ClassAdmob{};
    // The rewritten file has no such key, so loading must leave this value alone.
    manager->ClsUnity.RewardedAdPlacement = "kept";
    manager->FncLoadData();
    EXPECT_EQ(manager->ClsUnity.AppId, "1234567");
    // The file holds the anchor as the number 4, which has to read back as BottomCenter.
    EXPECT_EQ(manager->ClsUnity.BannerPosition, SdkBannerAnchor::BottomCenter);
    EXPECT_EQ(manager->ClsUnity.RewardedAdPlacement, "kept");
    EXPECT_FALSE(manager->ClsAdmob.IsBannerAdOn);
    EXPECT_EQ(manager->ClsAdmob.AdmobBannerRequestRecallDelay, 2.5f);
    EXPECT_EQ(manager->ClsAdmob.AdmobInterstitialRequestAttemts, 3);

    // Later saves are not read again in the same run.
    manager->ClsUnity.AppId = "changed";
    manager->FncSaveData();
    manager->ClsUnity.AppId = "in memory";
    // The file now says "changed". This is the second load of the run, so it reads nothing and the
    // value in memory stays.
    manager->FncLoadData();
    EXPECT_EQ(manager->ClsUnity.AppId, "in memory");
}

}  // namespace
