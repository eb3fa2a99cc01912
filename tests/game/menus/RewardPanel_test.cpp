// The menu's reward panel: its message, and what each result of the video does.
#include <gtest/gtest.h>

#include "ads/core/AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/menus/MainMenu.h"
#include "tests/ads/core/AdNetworkFixture.h"
#include "tests/engine/storage/TempDataFolder.h"

using namespace engine;

namespace {

// The panel's parts as the menu scene has them; the menu's own moments do not run (its object
// stays inactive), only the panel's operations are called.
struct RewardPanelTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the folder exists before the ad
    // fixture and the scene objects and outlasts them.
    TempDataFolder folder;
    testsupport::AdNetworkFixture f;
    MainMenu* menu = nullptr;
    GameObject* panel = GameObject::Create("RewardPanel");
    GameObject* offer = GameObject::Create("RewardOfferBtn");
    Text* message = nullptr;

    void SetUp() override {
        GameObject* holder = GameObject::Create("Menu");
        holder->SetActive(false);
        menu = holder->AddComponent<MainMenu>();
        menu->RewardPanel = panel;
        menu->RewbuyBtn = offer;
        // The text sits two levels down, RewardPanel/Box/Message, and the menu is handed only the
        // panel, so a search limited to direct children would miss it.
        message = GameObject::Create("Message", GameObject::Create("Box", panel))->AddComponent<Text>();
        panel->SetActive(false);
    }
    void TearDown() override {
        // The tests change both values through static calls, not through fixture members, so they
        // are put back here for whichever test runs next.
        Time::SetTimeScale(1);
        Application::Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

TEST_F(RewardPanelTest, TheMessageSaysWhetherAVideoCanBeWatchedNow) {
    Application::Settings().internetReachability = NetworkReachability::NotReachable;
    menu->Rewardpanel();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(message->text, "Sorry! Ad Not Available");
    EXPECT_EQ(f.service.LoadCalls("Rewarded_Android"), 0);

    Application::Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // The network is back and the ad service has started, which leaves the missing loaded ad as
    // the reason for the refusal.
    f.StartInitialised();
    menu->Rewardpanel();
    EXPECT_EQ(message->text, "Sorry! Ad Not Available") << "nothing loaded yet";
    EXPECT_EQ(f.service.LoadCalls("Rewarded_Android"), 0) << "asking loads nothing";

    f.manager->FncLoadRewardedAd();
    // The load has to be asked for explicitly, and the steps let it finish before the panel is
    // opened again. The expected text ends in a space, which the exact comparison needs.
    f.Step(4);
    menu->Rewardpanel();
    EXPECT_EQ(message->text, "Watch Video to Earn Money ");
}

TEST_F(RewardPanelTest, AFinishedVideoPaysAThousandCoinsAndTheOthersOnlyCloseThePanel) {
    PlayerPrefs::SetInt("Currency", 250);
    // Opens the panel before each call, so finding it closed afterwards shows that the call did
    // it.
    const auto onlyCloses = [&](const char* result, auto call) {
        SCOPED_TRACE(result);
        panel->SetActive(true);
        call();
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 250);
    };
    onlyCloses("failed", [&] { menu->OnFailedAd(); });
    onlyCloses("skipped", [&] { menu->OnSkipAd(); });
    panel->SetActive(true);
    // Stopped first, so that the scale of 1 checked below has to come from OncompleteAd.
    Time::SetTimeScale(0);
    menu->OncompleteAd();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1250);
    EXPECT_EQ(menu->total, 1250);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(offer->ActiveSelf());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    // On a full purse the reward is held at the largest balance instead of wrapping.
    PlayerPrefs::SetInt("Currency", INT32_MAX - 10);
    // 2147483637 + 1000 would pass INT32_MAX by 990.
    menu->OncompleteAd();
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), INT32_MAX);
}

}  // namespace
