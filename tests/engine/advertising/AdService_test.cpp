/*
 * Plays the ad service through the static Advertisement calls, with no real ads. A test scripts
 * outcomes with Configure, makes its calls, steps the engine in fixed frames and compares the
 * texts that a listener wrote down, so the order of the callbacks counts as much as their content.
 * Answers arrive during a later Step, not inside the call, and the waits run in real time. The
 * last tests turn to the JSON form of the same settings, which needs no engine.
 */
#include "engine/advertising/AdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/advertising/Advertisement.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Writes down every callback with the thread it arrived on.
struct RecordingListener : AdInitializationListener, AdLoadListener, AdShowListener {
    // Callbacks may come from a worker thread, so Record locks. The tests read the lists without
    // the lock, which holds only because they read after Step has returned.
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;

    // Adds one text and one thread id under the same lock, so threads[i] belongs to calls[i].
    // Clearing calls alone, as Initialise does, ends that pairing.
    void Record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        threads.push_back(std::this_thread::get_id());
    }
    void OnInitializationComplete() override { Record("initialized"); }
    void OnInitializationFailed(AdInitializationError error, const std::string& message) override {
        Record("init failed " + std::string(NameOf(error)) + ": " + message);
    }
    void OnUnityAdsAdLoaded(const std::string& id) override { Record("loaded " + id); }
    // The message is left out of the text here and for shows, so a test compares the placement and
    // the kind of error. Only a failed initialisation records its message.
    void OnUnityAdsFailedToLoad(const std::string& id, AdLoadError error, const std::string&) override {
        Record("load failed " + id + " " + std::string(NameOf(error)));
    }
    void OnUnityAdsShowFailure(const std::string& id, AdShowError error, const std::string&) override {
        Record("show failed " + id + " " + std::string(NameOf(error)));
    }
    void OnUnityAdsShowStart(const std::string& id) override { Record("start " + id); }
    void OnUnityAdsShowClick(const std::string& id) override { Record("click " + id); }
    void OnUnityAdsShowComplete(const std::string& id, AdShowCompletionState state) override {
        Record("complete " + id + " " + std::string(NameOf(state)));
    }
};

using Calls = std::vector<std::string>;

// Frames of 0.125 s, a binary fraction, so that real time adds up exactly.
constexpr float kDt = 0.125f;

// The engine is declared first because service is bound to a system taken from it; members are
// built in the order of their declaration.
struct AdServiceTest : ::testing::Test {
    Engine engine;
    AdService& service = engine.GetSystem<AdService>();
    RecordingListener listener;

    void SetUp() override { engine.Step(1, kDt); }
    // Four frames of 0.125 s make up the 0.5 s latency. The list is cleared at the end so that a
    // test's expectations begin with its own calls. A failing ASSERT here leaves this helper but
    // not the test that called it.
    void Initialise() {
        Advertisement::Initialize("1234567", true, &listener);
        engine.Step(4, kDt);
        ASSERT_TRUE(Advertisement::IsInitialized());
        listener.calls.clear();
    }
};

TEST_F(AdServiceTest, InitialisationCompletesAfterItsLatencyInRealTimeEvenWhilePaused) {
    // With a time scale of 0 game time stands still, so the completion below can come only if the
    // latency counts unscaled time.
    Time::SetTimeScale(0);
    Advertisement::Initialize("1234567", true, &listener);
    EXPECT_TRUE(listener.calls.empty()) << "never inside the call";
    engine.Step(3, kDt);
    EXPECT_TRUE(listener.calls.empty()) << "0.375 s of the 0.5 s latency";
    EXPECT_FALSE(Advertisement::IsInitialized());
    // The fourth frame reaches 4 * 0.125 = 0.5 s exactly, and the callback is due then, not one
    // frame later.
    engine.Step(1, kDt);
    EXPECT_EQ(listener.calls, Calls{"initialized"});
    EXPECT_TRUE(Advertisement::IsInitialized());
    EXPECT_EQ(service.GameId(), "1234567");
    EXPECT_TRUE(service.TestMode());
    EXPECT_EQ(service.InitializeCalls(), 1);
}

TEST(AdServiceInitialisation, FailuresCarryTheirKindAndMessage) {
    // A failure can come from the engine's platform settings or from the ad service's own, so
    // setUp is given both.
    struct Case {
        std::function<void(PlatformSettings&, AdServiceSettings&)> setUp;
        std::string gameId;
        std::string expected;
    };
    // The first two cases reach the same error and message by different ways: the platform of the
    // engine, and the platformSupported switch of the ad settings.
    const Case cases[] = {
        {[](PlatformSettings& p, AdServiceSettings&) { p.platform = RuntimePlatform::LinuxPlayer; }, "1234567",
         "init failed INTERNAL_ERROR: Advertisement is not supported on this platform"},
        {[](PlatformSettings&, AdServiceSettings& s) { s.platformSupported = false; }, "1234567",
         "init failed INTERNAL_ERROR: Advertisement is not supported on this platform"},
        {[](PlatformSettings&, AdServiceSettings&) {}, "", "init failed INVALID_ARGUMENT: The game id is empty"},
        {[](PlatformSettings& p, AdServiceSettings&) { p.internetReachability = NetworkReachability::NotReachable; },
         "1234567", "init failed INTERNAL_ERROR: No internet connection"},
        {[](PlatformSettings&, AdServiceSettings& s) {
             // A scripted error reaches the listener with its message unchanged.
             s.initializationError = AdInitializationError::AdBlockerDetected;
             s.initializationMessage = "blocked";
         },
         "1234567", "init failed AD_BLOCKER_DETECTED: blocked"},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        // Each case has its own engine, so no changed platform setting or initialisation state
        // carries over to the next one.
        Engine engine;
        AdServiceSettings settings;
        // The engine's settings are changed in place, while the ad settings are a local copy that
        // counts only once Configure gets it; setUp therefore has to run first.
        cases[i].setUp(engine.Settings(), settings);
        engine.GetSystem<AdService>().Configure(settings);
        RecordingListener listener;
        Advertisement::Initialize(cases[i].gameId, false, &listener);
        // Five frames are 0.625 s, past the latency. The comparison with a one-element list also
        // proves that the failure is reported once.
        engine.Step(5, kDt);
        EXPECT_EQ(listener.calls, Calls{cases[i].expected}) << "case " << i;
        EXPECT_FALSE(Advertisement::IsInitialized()) << "case " << i;
    }
}

TEST_F(AdServiceTest, LoadsFillOrFailPerPlacementOneOutcomePerCall) {
    // A load before initialisation is answered in the next frame with an error, without waiting
    // for the load time.
    Advertisement::Load("Rewarded", &listener);
    engine.Step(1, kDt);
    EXPECT_EQ(listener.calls, Calls{"load failed Rewarded INITIALIZE_FAILED"});
    Initialise();

    AdServiceSettings settings;
    // Each call to Load takes the next entry of its placement's list, and an entry without an
    // error means a fill. Rewarded therefore fails first and fills on its second load.
    settings.placements["Rewarded"].loads = {{AdLoadError::NoFill}, {}};
    settings.placements["Broken"].loads = {{AdLoadError::Timeout}};
    service.Configure(settings);
    Advertisement::Load("Rewarded", &listener);
    Advertisement::Load("Broken", &listener);
    // This placement has no entry in the settings, so it gets the default behaviour, which is to
    // fill.
    Advertisement::Load("Other", &listener);
    Advertisement::Load("", &listener);
    engine.Step(1, kDt);
    EXPECT_EQ(listener.calls, Calls{"load failed  INVALID_ARGUMENT"}) << "an empty name fails at once";
    // With the frame above this makes four, 0.5 s in all. The three remaining answers fall due
    // together and arrive in the order of their calls.
    engine.Step(3, kDt);
    EXPECT_EQ(listener.calls, (Calls{"load failed  INVALID_ARGUMENT", "load failed Rewarded NO_FILL",
                                     "load failed Broken TIMEOUT", "loaded Other"}));
    EXPECT_FALSE(service.IsLoaded("Rewarded"));
    EXPECT_TRUE(service.IsLoaded("Other"));

    listener.calls.clear();
    // The second load of Rewarded reaches its second entry and fills. Broken has a single entry,
    // so its Timeout comes again.
    Advertisement::Load("Rewarded", &listener);
    Advertisement::Load("Broken", &listener);
    engine.Step(4, kDt);
    EXPECT_EQ(listener.calls, (Calls{"loaded Rewarded", "load failed Broken TIMEOUT"})) << "the last outcome repeats";
    // The three are the load refused before initialisation, the one with no fill and the one that
    // filled. So refused loads count too, and Configure does not reset the count.
    EXPECT_EQ(service.LoadCalls("Rewarded"), 3);
}

TEST_F(AdServiceTest, ShowsEndAsConfiguredAndUseUpTheLoadedAd) {
    Initialise();
    struct Case {
        // The braces below give the error, the completion state and the number of clicks, in this
        // order. When an error is set the other two have no effect: the last case names Completed,
        // yet expects only the failure.
        AdShowOutcome outcome;
        Calls expected;
    };
    const Case cases[] = {
        {{std::nullopt, AdShowCompletionState::Completed, 2},
         {"start Ad", "click Ad", "click Ad", "complete Ad COMPLETED"}},
        {{std::nullopt, AdShowCompletionState::Skipped, 0}, {"start Ad", "complete Ad SKIPPED"}},
        {{std::nullopt, AdShowCompletionState::Unknown, 0}, {"start Ad", "complete Ad UNKNOWN"}},
        {{AdShowError::VideoPlayerError, AdShowCompletionState::Completed, 0}, {"show failed Ad VIDEO_PLAYER_ERROR"}},
    };
    // All cases share one engine and one placement. Each case has to load again, because the show
    // of the case before has used up its ad.
    for (size_t i = 0; i < std::size(cases); i++) {
        AdServiceSettings settings;
        settings.placements["Ad"].shows = {cases[i].outcome};
        service.Configure(settings);
        Advertisement::Load("Ad", &listener);
        engine.Step(4, kDt);
        listener.calls.clear();

        // Both shows are asked for before a frame passes, so the second meets whatever state the
        // first one leaves behind.
        Advertisement::Show("Ad", &listener);
        Advertisement::Show("Ad", &listener);
        engine.Step(1, kDt);
        const bool fails = cases[i].outcome.error.has_value();
        // The second show finds the ad used up, or another one showing.
        const std::string second = fails ? "show failed Ad NOT_READY" : "show failed Ad ALREADY_SHOWING";
        EXPECT_EQ(service.IsShowingFullscreen(), !fails) << "case " << i;
        // With the frame above this is 9 * 0.125 = 1.125 s, enough for the completion to have
        // come.
        engine.Step(8, kDt);  // the show time, 1 s
        Calls expected = cases[i].expected;
        // Places the refusal of the second show among the expected calls. A failing show has one
        // call, so the refusal goes after it, at index 1. A running show gets it just before its
        // completion: with two clicks the list has four entries, and index 3 gives start, click,
        // click, ALREADY_SHOWING, complete.
        expected.insert(expected.begin() + (fails ? 1 : static_cast<long>(expected.size()) - 1), second);
        EXPECT_EQ(listener.calls, expected) << "case " << i;
        EXPECT_FALSE(service.IsShowingFullscreen()) << "case " << i;

        // A new show is refused whichever way the first one ended: a show that failed uses up the
        // ad just as a completed one does.
        listener.calls.clear();
        Advertisement::Show("Ad", &listener);
        engine.Step(1, kDt);
        EXPECT_EQ(listener.calls, Calls{"show failed Ad NOT_READY"}) << "case " << i << ": a shown ad must be loaded again";
    }
}

TEST_F(AdServiceTest, TheCompletionComesAfterTheShowTimeInRealTime) {
    Initialise();
    Advertisement::Load("Ad", &listener);
    engine.Step(4, kDt);
    listener.calls.clear();
    Time::SetTimeScale(0);
    Advertisement::Show("Ad", &listener);
    // Seven frames are 0.875 s, short of the 1 s show time; the eighth reaches it exactly. The
    // time scale is 0 throughout, so a wait in game time would never end.
    engine.Step(7, kDt);
    EXPECT_EQ(listener.calls, Calls{"start Ad"});
    engine.Step(1, kDt);
    EXPECT_EQ(listener.calls, (Calls{"start Ad", "complete Ad COMPLETED"}));
}

TEST_F(AdServiceTest, WorkerDeliveryCallsOnAnotherThreadAndTheFrameWaitsForIt) {
    AdServiceSettings settings;
    settings.callbackThread = AdServiceSettings::CallbackThread::Worker;
    service.Configure(settings);
    // Initialises by hand, because the fixture's Initialise would clear the call that this test
    // looks at.
    Advertisement::Initialize("1234567", true, &listener);
    engine.Step(4, kDt);
    // No wait or lock stands between Step and this line. It holds only if the frame blocks until
    // the worker has finished the callback.
    ASSERT_EQ(listener.calls, Calls{"initialized"}) << "delivered before the frame went on";
    EXPECT_NE(listener.threads[0], std::this_thread::get_id());
}

// A listener that throws what is not a std::exception.
struct ThrowingListener : AdInitializationListener {
    // An int is not caught by a handler for std::exception, so the service needs a handler for
    // everything else as well.
    void OnInitializationComplete() override { throw 7; }
    void OnInitializationFailed(AdInitializationError, const std::string&) override {}
};

TEST(AdServiceThrowingListener, WhatAListenerThrowsIsLoggedOnEitherThread) {
    for (auto thread : {AdServiceSettings::CallbackThread::Main, AdServiceSettings::CallbackThread::Worker}) {
        SCOPED_TRACE(static_cast<int>(thread));
        Engine engine;
        LogCapture log;
        AdServiceSettings settings;
        settings.callbackThread = thread;
        engine.GetSystem<AdService>().Configure(settings);
        ThrowingListener listener;
        Advertisement::Initialize("1234567", true, &listener);
        engine.Step(5, kDt);
        // The service counts as initialised although its listener threw: the state does not depend
        // on how the callback ends.
        EXPECT_TRUE(Advertisement::IsInitialized());
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Advertisement: exception in "));
        EXPECT_TRUE(log.HasFragment(LogLevel::Error, "a thrown value that is not a std::exception"));
    }
}

// Counts both outcomes alike, so an answer of either kind to a destroyed listener would show up.
// Being a Component too, it can be destroyed between the call and the answer.
struct ListeningComponent : Component, AdLoadListener {
    int calls = 0;
    void OnUnityAdsAdLoaded(const std::string&) override { calls++; }
    void OnUnityAdsFailedToLoad(const std::string&, AdLoadError, const std::string&) override { calls++; }
};

TEST_F(AdServiceTest, ADestroyedListenerIsNotCalledEvenWhileItsMemoryIsStillThere) {
    Initialise();
    GameObject* object = GameObject::Create("Listener");
    auto* gone = object->AddComponent<ListeningComponent>();
    auto* kept = GameObject::Create("Kept")->AddComponent<ListeningComponent>();
    // Destroyed but not freed: something still holds the component (here the test, so that it may
    // look at it afterwards), and a callback must not reach it all the same.
    const std::shared_ptr<const Object> stillThere = gone->weak_from_this().lock();
    // Both loads are waiting when the first listener is destroyed. The second one shows that only
    // the answer to the destroyed listener is dropped, not the answers for the placement.
    Advertisement::Load("Ad", gone);
    Advertisement::Load("Ad", kept);
    GameObject::DestroyImmediate(object);
    ASSERT_TRUE(gone->IsDestroyed());
    engine.Step(4, kDt);
    EXPECT_EQ(gone->calls, 0);
    EXPECT_EQ(kept->calls, 1);
}

TEST_F(AdServiceTest, CallsFromAnotherThreadAreRefused) {
    std::string error;
    std::thread other([&] {
        // The exception has to be caught inside the thread, since one that left the thread's
        // function would end the whole program.
        try {
            Advertisement::Load("Ad", &listener);
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    });
    // After the join the other thread is done, so error can be read here without a lock.
    other.join();
    EXPECT_EQ(error, "Advertisement.Load called off the main thread");
    // The refusal comes before the call is counted, unlike that of a load made before
    // initialisation, which does count.
    EXPECT_EQ(service.LoadCalls("Ad"), 0);
}

TEST_F(AdServiceTest, TheBannerShowsOnceInitialisedAndHidesWithOrWithoutDestroying) {
    LogCapture log;
    // A banner asked for too early throws nothing and calls no listener; the warning in the log is
    // the only sign of it.
    Advertisement::Banner::Show("Banner");
    EXPECT_FALSE(service.Banner().showing);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Advertisement: the banner Banner is not shown: not initialized"));
    Initialise();

    Advertisement::Banner::SetPosition(BannerPosition::TopCenter);
    Advertisement::Banner::Show("Banner");
    EXPECT_TRUE(service.Banner().showing);
    EXPECT_EQ(service.Banner().position, BannerPosition::TopCenter);
    EXPECT_EQ(NameOf(service.Banner().position), "TOP_CENTER");
    // A plain Hide keeps the placement's name, while Hide(true) also clears it. Only the name
    // tells the two apart, as showing is false after both.
    Advertisement::Banner::Hide();
    EXPECT_FALSE(service.Banner().showing);
    EXPECT_EQ(service.Banner().placementId, "Banner");
    Advertisement::Banner::Hide(true);
    EXPECT_EQ(service.Banner().placementId, "");
}

TEST(AdServiceSettings, TheFileFormReadsEveryMember) {
    const auto settings = AdServiceSettings::FromJson(nlohmann::json::parse(R"({
        "platformSupported": false, "callbacks": "worker",
        "initialization": {"seconds": 2, "error": "INTERNAL_ERROR", "message": "down"},
        "loadSeconds": 0.25, "showSeconds": 3,
        "defaults": {"show": "SKIPPED"},
        "placements": {"Rewarded": {"load": ["NO_FILL", "FILLED"], "show": ["NOT_READY", "COMPLETED"], "clicks": 1}}
    })"));
    EXPECT_FALSE(settings.platformSupported);
    EXPECT_EQ(settings.callbackThread, AdServiceSettings::CallbackThread::Worker);
    EXPECT_EQ(settings.initializationSeconds, 2.0f);
    EXPECT_EQ(settings.initializationError, AdInitializationError::InternalError);
    EXPECT_EQ(settings.initializationMessage, "down");
    EXPECT_EQ(settings.loadSeconds, 0.25f);
    EXPECT_EQ(settings.showSeconds, 3.0f);
    // A single text in place of a list is read as a list of one outcome. The size is asserted
    // first, because indexing an empty vector is undefined.
    ASSERT_EQ(settings.defaults.shows.size(), 1u);
    EXPECT_EQ(settings.defaults.shows[0].state, AdShowCompletionState::Skipped);
    const AdPlacementBehaviour& rewarded = settings.placements.at("Rewarded");
    ASSERT_EQ(rewarded.loads.size(), 2u);
    EXPECT_EQ(rewarded.loads[0].error, AdLoadError::NoFill);
    EXPECT_FALSE(rewarded.loads[1].error.has_value());
    // The texts of a show list stand for errors or for completion states: NOT_READY sets the
    // error, COMPLETED the state. The clicks are written once for the placement and end up in its
    // outcomes.
    ASSERT_EQ(rewarded.shows.size(), 2u);
    EXPECT_EQ(rewarded.shows[0].error, AdShowError::NotReady);
    EXPECT_EQ(rewarded.shows[1].clicks, 1);
}

TEST(AdServiceSettings, BadDocumentsAreRefusedNamingTheMember) {
    // Each message is looked up as a part of the exception's text, so an entry may stop early.
    // What it must hold is the path to the member, down to the index in a list, as in show[1].
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "the document: expected an object"},
        {R"({"latency": 1})", "the document: unknown member \"latency\""},
        {R"({"callbacks": "gpu"})", "callbacks: expected \"main\" or \"worker\""},
        {R"({"loadSeconds": -1})", "loadSeconds: expected seconds"},
        {R"({"initialization": {"error": "NO_FILL"}})", "initialization.error: \"NO_FILL\" is not"},
        {R"({"placements": {"A": {"load": "EMPTY"}}})", "placements.A.load: \"EMPTY\" is neither"},
        {R"({"placements": {"A": {"show": ["COMPLETED", 3]}}})", "placements.A.show[1]: expected a text"},
        {R"({"defaults": {"load": []}})", "defaults.load: expected at least one outcome"},
        {R"({"defaults": {"clicks": -2}})", "defaults.clicks: expected a whole number"},
        // Bounded: a show queues its clicks as it starts, and a wait longer than an hour is none.
        {R"({"defaults": {"clicks": 101}})", "defaults.clicks: expected a whole number from 0 to 100"},
        {R"({"placements": {"A": {"clicks": 2147483647}}})", "placements.A.clicks: expected a whole number from 0 to 100"},
        {R"({"showSeconds": 3.4e38})", "showSeconds: expected seconds from 0 to 3600 (an hour)"},
        {R"({"loadSeconds": 3600.5})", "loadSeconds: expected seconds from 0 to 3600 (an hour)"},
        {R"({"initialization": {"seconds": 1e9}})", "initialization.seconds: expected seconds from 0 to 3600"},
        {R"({"consent": {"seconds": 1e30}})", "consent.seconds: expected seconds from 0 to 3600"},
    };
    for (const auto& [text, message] : cases) {
        try {
            AdServiceSettings::FromJson(nlohmann::json::parse(text));
            // Reached only when FromJson did not throw. ADD_FAILURE does not end the test, so the
            // remaining documents are still tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
