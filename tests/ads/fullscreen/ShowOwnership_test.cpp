// A full-screen show owns its reward, its listener and the game's pause from its accepted request
// to its end: a show the manager gives up on is not reached through the SDK afterwards, a refused
// request is paid nothing, an answer for another show ends nothing, and the game stays paused
// until the ad on screen has ended, however long it lasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/triggers/RewardedAdHandler.h"
#include "engine/advertising/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Register.h"
#include "engine/ui/Button.h"
#include "tests/ads/fullscreen/StartedManagerTest.h"
#include "tests/support/AdsManagerTestAccess.h"

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

using testsupport::kInterstitial;
using testsupport::kRewarded;
constexpr float kDt = testsupport::AdNetworkFixture::kDt;

// Hears the designer events wired to it, by the argument's text.
class Heard : public Component {
  public:
    std::vector<std::string> lines;
    void Hear(const std::string& what) { lines.push_back(what); }
};
const bool registered = [] {
    RegisterComponent<Heard>("Tests.ShowOwnership.Heard").Operation("Hear", &Heard::Hear);
    return true;
}();

struct ShowOwnershipTest : testsupport::StartedManagerTest<> {
    void ShowFor(float showSeconds) {
        AdServiceSettings settings;
        settings.showSeconds = showSeconds;
        Configure(settings);
    }
};

TEST_F(ShowOwnershipTest, TheCloseButtonAfterTheShowsDeadlineReachesNothingAndTheAdIsOffTheScreen) {
    m.ShowTimeoutSeconds = 1.0f;
    ShowFor(10.0f);
    LoadInterstitial();
    m.FncShowInterstitialAd();
    f.Step(2);
    ASSERT_TRUE(f.service.IsShowingFullscreen());
    f.Step(12);  // 1.5 s: the manager's deadline has ended the show
    EXPECT_TRUE(log.HasFragment(LogLevel::Error, "Show timed out: Interstitial_Android"));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(f.service.IsShowingFullscreen()) << "the game runs again, so no ad may cover it";
    EXPECT_FALSE(f.service.Fullscreen().showing);
    // The player's close button: under AddressSanitizer this used to read the freed show.
    EXPECT_FALSE(f.service.CloseFullscreen());
    f.Step(80);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Access::IsLoadingUiOn(m));

    // The next ad shows and ends as usual (loaded by the adapter: without the automatic reload the
    // manager's readiness stays set after a show).
    ShowFor(1.0f);
    Access::LoadUnityInterstitialAd(m);
    f.Step(4);
    m.FncShowInterstitialAd();
    f.Step(3);
    EXPECT_TRUE(f.service.IsShowingFullscreen());
    f.Step(9);
    EXPECT_FALSE(f.service.IsShowingFullscreen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ShowOwnershipTest,
       ARequestRefusedWhileARewardedAdIsOnScreenIsPaidNothingAndTheFirstRequesterOnce) {
    Heard* heard = GameObject::Create("Heard")->AddComponent<Heard>();
    auto place = [&](const std::string& name) -> RewardedAdHandler& {
        GameObject* object = GameObject::Create(name);
        object->SetActive(false);
        object->AddComponent<Button>();
        auto* handler = object->AddComponent<RewardedAdHandler>();
        for (auto [event, what] : {std::pair{&handler->RewardAdCallbackResultFinished, " finished"},
                                   std::pair{&handler->RewardAdCallbackResultSkipped, " skipped"},
                                   std::pair{&handler->RewardAdCallbackResultFailed, " failed"}})
            event->AddPersistentListener(
                {Ref<Object>(heard), "Hear", OperationArgument(name + what)});
        object->SetActive(true);
        return *handler;
    };
    LoadRewarded();  // before the handlers, which hide themselves while no video is available
    RewardedAdHandler& a = place("A");
    RewardedAdHandler& b = place("B");
    a.GetComponent<Button>()->Click();
    f.Step(3);
    ASSERT_TRUE(f.service.IsShowingFullscreen());
    b.GetComponent<Button>()->Click();
    f.Step(1);
    EXPECT_TRUE(
        log.Has(LogLevel::Info,
                "FncShowRewardedAd(): a full-screen ad is already showing, request refused."));
    f.Step(10);
    EXPECT_FALSE(f.service.IsShowingFullscreen());
    EXPECT_EQ(heard->lines, std::vector<std::string>{"A finished"});
    f.Step(20);
    EXPECT_EQ(heard->lines, std::vector<std::string>{"A finished"});
    EXPECT_FALSE(m.DlgRewardPlayer) << "the slot goes with the show that filled it";
}

TEST_F(ShowOwnershipTest, ALateCompletionOfTheFirstShowLeavesTheSecondOnScreenAndUnpaid) {
    std::vector<std::string> paid;
    LoadRewarded();
    m.DlgRewardPlayer = [&](AdShowResults) { paid.push_back("first"); };
    m.FncShowRewardedAd();
    f.Step(11);
    ASSERT_EQ(paid, std::vector<std::string>{"first"});

    LoadRewarded();
    m.DlgRewardPlayer = [&](AdShowResults) { paid.push_back("second"); };
    m.FncShowRewardedAd();
    f.Step(3);
    ASSERT_TRUE(f.service.IsShowingFullscreen());
    // The first show's completion again, the way an SDK that calls the manager itself sends it.
    m.OnUnityAdsShowComplete(kRewarded, AdShowCompletionState::Completed);
    m.OnUnityAdsShowFailure(kRewarded, AdShowError::InternalError, "late");
    f.Step(1);
    EXPECT_EQ(paid, std::vector<std::string>{"first"});
    EXPECT_TRUE(Access::IsLoadingUiOn(m));
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the second ad is still on screen";
    f.Step(8);
    EXPECT_EQ(paid, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ShowOwnershipTest,
       ALongInterstitialKeepsTheGamePausedUntilItEndsAndTheArmedSceneChangeComesASecondLater) {
    ShowFor(30.0f);
    LoadInterstitial();
    m.FncLoadSceneAfterAd(1);
    const double asked = Time::RealtimeSinceStartup();
    m.FncShowInterstitialAd();
    double resumed = -1, adEnded = -1, sceneChanged = -1;
    for (int frame = 0; frame < 40 * 8 && sceneChanged < 0; frame++) {
        f.Step(1);
        const double now = Time::RealtimeSinceStartup() - asked;
        const bool paused = Time::TimeScale() == 0.0f;
        if (f.service.IsShowingFullscreen()) {
            ASSERT_TRUE(paused) << "the game runs under the ad at " << now << " s";
        } else if (adEnded < 0 && frame > 2) {
            adEnded = now;
        }
        if (!paused && resumed < 0 && frame > 2) resumed = now;
        if (SceneManager::GetActiveScene().buildIndex == 1) sceneChanged = now;
    }
    // The show starts a frame after the request and lasts 30 s; the change waits 1 s of game time.
    EXPECT_NEAR(adEnded, 30.125, kDt);
    EXPECT_NEAR(resumed, 30.125, kDt);
    EXPECT_NEAR(sceneChanged, 31.125, 2 * kDt);
}

}  // namespace
