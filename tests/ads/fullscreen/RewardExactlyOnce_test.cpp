// A reward slot is called at most once per show, whatever the SDK does with its callbacks:
// repeats them, delivers them after the next request has replaced the slot, or calls from other
// threads at the same time. Run it under the tsan preset too.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/core/Time.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

constexpr const char* kRewarded = "Rewarded_Android";

struct RewardExactlyOnceTest : ::testing::Test {
    testsupport::AdNetworkFixture f;
    AdsManager& m = *f.manager;
    void SetUp() override { f.StartInitialised(); }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    // A rewarded ad on screen under a fresh slot counting into results; returns its listener.
    std::shared_ptr<AdShowListener> Show(std::vector<AdShowResults>& results) {
        m.FncLoadRewardedAd();
        f.Step(4);
        m.DlgRewardPlayer = [&results](AdShowResults r) { results.push_back(r); };
        m.FncShowRewardedAd();
        f.Step(3);
        return Access::CurrentShow(m);
    }
};

TEST_F(RewardExactlyOnceTest, RepeatedAndLateCompletionsPayOnlyTheShowTheyBelongTo) {
    std::vector<AdShowResults> first;
    const std::shared_ptr<AdShowListener> show1 = Show(first);
    ASSERT_TRUE(show1);
    f.Step(8);  // the SDK completes the show
    ASSERT_EQ(first, std::vector<AdShowResults>{AdShowResults::Finished});
    // It repeats the completion, on the show's listener and on the manager's.
    show1->OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
    m.OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
    f.Step(1);
    EXPECT_EQ(first.size(), 1u);

    // The next request replaces the slot and shows; the first show's late callbacks pay nobody.
    std::vector<AdShowResults> second;
    const std::shared_ptr<AdShowListener> show2 = Show(second);
    ASSERT_TRUE(show2);
    ASSERT_NE(show1, show2);
    show1->OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
    show1->OnUnityAdsShowFailure(kRewarded, AdShowError::InternalError, "late");
    f.Step(1);
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(Access::IsLoadingUiOn(m)) << "the second ad is still on screen";

    f.Step(8);
    EXPECT_EQ(second, std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(RewardExactlyOnceTest, CompletionsFromManyThreadsAtOncePayOnceOnTheMainThread) {
    AdServiceSettings settings;
    settings.showSeconds = 100.0f;  // the threads end the show
    f.service.Configure(settings);
    std::vector<AdShowResults> results;
    std::vector<std::thread::id> paidOn;
    const std::shared_ptr<AdShowListener> show = Show(results);
    ASSERT_TRUE(show);
    m.DlgRewardPlayer = [&](AdShowResults r) {
        results.push_back(r);
        paidOn.push_back(std::this_thread::get_id());
    };
    std::vector<std::thread> sdk;
    for (int t = 0; t < 4; t++) {
        sdk.emplace_back([&, t] {
            for (int i = 0; i < 50; i++) {
                if (t % 2 == 0) show->OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
                else m.OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
            }
        });
    }
    for (std::thread& thread : sdk) thread.join();
    EXPECT_TRUE(results.empty()) << "nothing runs off the main thread";
    f.Step(1);
    EXPECT_EQ(results, std::vector<AdShowResults>{AdShowResults::Finished});
    EXPECT_EQ(paidOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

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
