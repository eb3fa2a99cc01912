// A show's callback is called at most once, only for the request that was accepted, whatever the
// SDK does with its answers: repeats them, delivers them after the next show has begun, sends them
// from several threads at once, names another placement, or answers after the show's deadline.
// Every full-screen type, with the service answering on the main thread and on a worker. Run it
// under the tsan preset too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/ads/fullscreen/StartedManagerTest.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

using testsupport::kInterstitial;
using testsupport::kRewarded;

enum class Stray { Duplicate, Late, CrossThread, ForeignPlacement, AfterDeadline };

const char* NameOf(Stray stray) {
    switch (stray) {
        case Stray::Duplicate:
            return "Duplicate";
        case Stray::Late:
            return "Late";
        case Stray::CrossThread:
            return "CrossThread";
        case Stray::ForeignPlacement:
            return "ForeignPlacement";
        case Stray::AfterDeadline:
            return "AfterDeadline";
    }
    return "?";
}

struct Case {
    FullscreenKind kind;
    bool worker;  // the service answers on a worker thread, and so do the stray answers
    Stray stray;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(VeltoAdScripts::NameOf(info.param.kind)) +
           (info.param.worker ? "Worker" : "Main") + NameOf(info.param.stray);
}

// One requester: what its callback heard and on which thread.
struct Requester {
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
};

struct RewardExactlyOnceTest : testsupport::StartedManagerTest<::testing::TestWithParam<Case>> {
    void SetUp() override {
        AdServiceSettings settings;
        settings.showSeconds = 1.0f;
        if (GetParam().worker) settings.callbackThread = AdServiceSettings::CallbackThread::Worker;
        Configure(settings);
        StartedManagerTest::SetUp();
    }
    FullscreenKind Kind() const { return GetParam().kind; }
    const char* Placement() const {
        return Kind() == FullscreenKind::Rewarded ? kRewarded : kInterstitial;
    }
    const char* OtherPlacement() const {
        return Kind() == FullscreenKind::Rewarded ? kInterstitial : kRewarded;
    }

    // A show of the case's type on screen for the requester; returns its listener.
    std::shared_ptr<AdShowListener> Show(Requester& r) {
        auto record = [&r](const std::string& what) {
            r.heard.push_back(what);
            r.threads.push_back(std::this_thread::get_id());
        };
        if (Kind() == FullscreenKind::Rewarded) {
            m.FncLoadRewardedAd();
            f.Step(5);
            m.FncShowRewardedAd(
                std::nullopt, AdsManager::DelegateRewardPlayer([record](AdShowResults result) {
                    record(result == AdShowResults::Finished ? "finished" : "other");
                }));
        } else {
            // The adapter's load: a shown interstitial leaves the manager's readiness set.
            Access::LoadUnityInterstitialAd(m);
            f.Step(5);
            if (Kind() == FullscreenKind::Interstitial)
                m.FncShowInterstitialAd(std::nullopt, AdsManager::DelegateInterstitialRewardPlayer(
                                                          [record] { record("closed"); }));
            else
                m.FncShowInterstitialSplashAd();
        }
        f.Step(4);  // the show step, the SDK's show, its start
        EXPECT_TRUE(f.service.IsShowingFullscreen());
        return Access::CurrentShow(m);
    }
    // What the requester hears for a show that ends as the SDK completes it.
    std::vector<std::string> Paid() const {
        switch (Kind()) {
            case FullscreenKind::Rewarded:
                return {"finished"};
            case FullscreenKind::Interstitial:
                return {"closed"};
            case FullscreenKind::InterstitialSplash:
                break;
        }
        return {};
    }
    // The stray answers, from the test's thread or, for a worker case, from a thread of their own
    // (then they reach the manager with its next frame).
    void Send(const std::function<void()>& answers) {
        if (GetParam().worker)
            std::thread(answers).join();
        else
            answers();
    }
    void Completion(AdShowListener& listener, const char* placement) {
        listener.OnUnityAdsShowComplete(placement, AdShowCompletionState::Completed);
    }
    const FullscreenShow* OnScreen() const { return m.CurrentFullscreenShow(); }
};

TEST_P(RewardExactlyOnceTest, AStrayAnswerPaysNobodyAndEndsNothing) {
    const Case c = GetParam();
    Requester first, second;
    const std::shared_ptr<AdShowListener> show1 = Show(first);
    ASSERT_TRUE(show1);
    const ShowId id1 = OnScreen()->Id();
    const std::thread::id mainThread = std::this_thread::get_id();

    switch (c.stray) {
        case Stray::Duplicate: {
            f.Step(8);  // the SDK completes the show
            ASSERT_EQ(first.heard, Paid());
            log.Clear();
            Send([&] {
                Completion(*show1, Placement());
                Completion(*show1, Placement());
                show1->OnUnityAdsShowStart(Placement());
            });
            f.Step(1);
            int ignored = 0;
            for (const LogLine& line : log.Lines())
                ignored += line.text.find("Ignored ") == 0 &&
                           line.text.find("for show " + std::to_string(id1.value) + ":") !=
                               std::string::npos;
            EXPECT_EQ(ignored, 3) << "each stray answer is logged once";
            break;
        }
        case Stray::Late: {
            f.Step(8);
            ASSERT_EQ(first.heard, Paid());
            const std::shared_ptr<AdShowListener> show2 = Show(second);
            ASSERT_TRUE(show2);
            ASSERT_NE(show1, show2);
            Send([&] {
                Completion(*show1, Placement());
                show1->OnUnityAdsShowFailure(Placement(), AdShowError::InternalError, "late");
                m.OnUnityAdsShowComplete(Placement(), AdShowCompletionState::Completed);
            });
            f.Step(1);
            EXPECT_TRUE(second.heard.empty());
            ASSERT_TRUE(OnScreen());
            EXPECT_NE(OnScreen()->Id(), id1);
            EXPECT_EQ(Time::TimeScale(), 0.0f) << "the second ad is still on screen";
            f.Step(8);
            EXPECT_EQ(second.heard, Paid());
            break;
        }
        case Stray::CrossThread: {
            // Four SDK threads complete the show at once, on its listener and on the manager's.
            std::vector<std::thread> sdk;
            for (int t = 0; t < 4; t++)
                sdk.emplace_back([&, t] {
                    for (int i = 0; i < 25; i++) {
                        if (t % 2 == 0)
                            Completion(*show1, Placement());
                        else
                            m.OnUnityAdsShowComplete(Placement(), AdShowCompletionState::Completed);
                    }
                });
            for (std::thread& thread : sdk) thread.join();
            EXPECT_TRUE(first.heard.empty()) << "nothing runs off the main thread";
            f.Step(1);
            EXPECT_EQ(first.heard, Paid());
            EXPECT_FALSE(OnScreen());
            f.Step(8);  // the service's own completion comes too
            break;
        }
        case Stray::ForeignPlacement: {
            Send([&] {
                Completion(*show1, OtherPlacement());
                show1->OnUnityAdsShowFailure(OtherPlacement(), AdShowError::InternalError,
                                             "not this one");
            });
            f.Step(1);
            EXPECT_TRUE(first.heard.empty());
            ASSERT_TRUE(OnScreen());
            EXPECT_EQ(OnScreen()->Id(), id1);
            f.Step(8);
            EXPECT_EQ(first.heard, Paid());
            break;
        }
        case Stray::AfterDeadline: {
            m.ShowTimeoutSeconds = 0.5f;
            AdServiceSettings slow;
            slow.showSeconds = 3.0f;
            if (c.worker) slow.callbackThread = AdServiceSettings::CallbackThread::Worker;
            f.service.Configure(slow);
            f.Step(8);  // show 1 ends as the service completes it, with the old settings
            first.heard.clear();
            first.threads.clear();
            const std::shared_ptr<AdShowListener> show2 = Show(second);
            ASSERT_TRUE(show2);
            f.Step(4);  // past the deadline
            ASSERT_FALSE(OnScreen());
            const std::vector<std::string> failed = Kind() == FullscreenKind::Rewarded
                                                        ? std::vector<std::string>{"other"}
                                                        : std::vector<std::string>{};
            EXPECT_EQ(second.heard, failed);
            EXPECT_FALSE(f.service.IsShowingFullscreen()) << "the ad given up on is off the screen";
            Send([&] { Completion(*show2, Placement()); });
            f.Step(30);
            EXPECT_EQ(second.heard, failed);
            EXPECT_EQ(Time::TimeScale(), 1.0f);
            second.heard.clear();
            second.threads.clear();
            break;
        }
    }
    if (c.stray != Stray::AfterDeadline) {
        EXPECT_EQ(first.heard, Paid());
    }
    f.Step(20);
    EXPECT_FALSE(OnScreen());
    EXPECT_FALSE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "one pause per show, undone once";
    for (const Requester* r : {&first, &second})
        for (std::thread::id thread : r->threads) EXPECT_EQ(thread, mainThread);
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (FullscreenKind kind : {FullscreenKind::Interstitial, FullscreenKind::InterstitialSplash,
                                FullscreenKind::Rewarded})
        for (bool worker : {false, true})
            for (Stray stray : {Stray::Duplicate, Stray::Late, Stray::CrossThread,
                                Stray::ForeignPlacement, Stray::AfterDeadline})
                cases.push_back({kind, worker, stray});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RewardExactlyOnceTest, ::testing::ValuesIn(AllCases()), CaseName);

TEST(RewardExactlyOnceWorker, TheServiceOnAWorkerThreadPaysOncePerShow) {
    testsupport::AdNetworkFixture f;
    AdServiceSettings settings;
    settings.callbackThread = AdServiceSettings::CallbackThread::Worker;
    f.service.Configure(settings);
    f.StartInitialised();
    int paid = 0;
    for (int show = 0; show < 3; show++) {
        f.manager->FncLoadRewardedAd();
        f.Step(4);
        f.manager->DlgRewardPlayer = [&](AdShowResults) { paid++; };
        f.manager->FncShowRewardedAd();
        f.Step(12);
    }
    EXPECT_EQ(paid, 3);
    EXPECT_EQ(f.service.ShowCalls(kRewarded), 3);
}

}  // namespace
