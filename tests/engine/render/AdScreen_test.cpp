/*
 * Plays full-screen ads and a banner through AdService and checks the UI elements that
 * AppendAdScreen draws for them. The fixture steps the engine in fixed frames; initialization,
 * loading and showing are each requested and then given frames to take effect, in that order. The
 * listener records the start and completion of shows, while Screen() turns the service's state and
 * the engine's real time into a fresh list of elements. The tests compare the two sides: what the
 * service reports and what a player would see or press.
 */
#include "engine/render/AdScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/advertising/Advertisement.h"
#include "engine/advertising/AdService.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Implements all three listener interfaces, so one object serves for initializing, loading and
// showing. Starts and completions are kept as text in order of arrival, such as "complete
// Android_Interstitial SKIPPED"; the other callbacks do nothing.
struct ShowRecorder : AdInitializationListener, AdLoadListener, AdShowListener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override {}
    void OnInitializationFailed(AdInitializationError, const std::string&) override {}
    void OnUnityAdsAdLoaded(const std::string&) override {}
    void OnUnityAdsFailedToLoad(const std::string&, AdLoadError, const std::string&) override {}
    void OnUnityAdsShowFailure(const std::string&, AdShowError, const std::string&) override {}
    void OnUnityAdsShowStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnUnityAdsShowClick(const std::string&) override {}
    void OnUnityAdsShowComplete(const std::string& id, AdShowCompletionState state) override {
        calls.push_back("complete " + id + " " + std::string(NameOf(state)));
    }
};

// Frames of 0.125 s, a binary fraction, so that real time adds up exactly.
constexpr float kDt = 0.125f;

// The engine must stay declared before service, because the reference is initialized from it.
struct AdScreenTest : ::testing::Test {
    Engine engine;
    AdService& service = engine.GetSystem<AdService>();
    ShowRecorder listener;

    void SetUp() override {
        engine.Settings().screenWidth = 1280;
        engine.Settings().screenHeight = 720;
        engine.Step(1, kDt);
        Advertisement::Initialize("1234567", true, &listener);
        // Half a second for the initialization to finish; the assertion below stops the test if it
        // has not.
        engine.Step(4, kDt);
        ASSERT_TRUE(service.IsInitialized());
    }
    // Loads and shows the placement; returns once the show has started.
    void Show(const std::string& placement) {
        service.Load(placement, &listener);
        engine.Step(4, kDt);
        service.Show(placement, &listener);
        // This frame already counts towards the show time: of 1 s, 0.875 s are left when Show
        // returns.
        engine.Step(1, kDt);
    }
    UiDrawList Screen() {
        UiDrawList list;
        AppendAdScreen(list, service, engine.RealTime());
        return list;
    }
    // True if one element fills the whole screen, is fully opaque and takes the pointer, so that
    // the game beneath is neither seen nor pressed.
    static bool Covers(const UiDrawList& list) {
        for (const UiElement& e : list.elements)
            if (e.rect == (Rect{0, 0, 1280, 720}) && e.color.a == 1 && e.raycastTarget) return true;
        return false;
    }
    // The result points into the list, so it may be used only while that list lives. A temporary
    // list will do only for a null check within the same expression.
    static const UiElement* Close(const UiDrawList& list) {
        for (const UiElement& e : list.elements)
            if (e.action == UiAction::CloseAd) return &e;
        return nullptr;
    }
};

TEST_F(AdScreenTest, AnInterstitialCoversTheScreenCountsDownAndMayBeClosed) {
    Show("Android_Interstitial");
    AdService::FullscreenState state = service.Fullscreen();
    ASSERT_TRUE(state.showing);
    EXPECT_EQ(state.placementId, "Android_Interstitial");
    EXPECT_TRUE(state.skippable);
    EXPECT_FALSE(state.rewarded);
    EXPECT_FLOAT_EQ(state.secondsLeft, 0.875f);  // the default show time of 1 s, started a frame ago
    engine.Step(2, kDt);
    EXPECT_FLOAT_EQ(service.Fullscreen().secondsLeft, 0.625f);
    UiDrawList list = Screen();
    EXPECT_TRUE(Covers(list));
    ASSERT_NE(Close(list), nullptr);
    // Probes just inside the button's corner, to show that the full-screen cover does not take the
    // press instead.
    EXPECT_EQ(list.HitTest({Close(list)->rect.x + 2, Close(list)->rect.y + 2})->action, UiAction::CloseAd);

    EXPECT_TRUE(service.CloseFullscreen());
    EXPECT_FALSE(service.CloseFullscreen()) << "only once";
    EXPECT_EQ(listener.calls.back(), "start Android_Interstitial") << "the completion comes with the next frame";
    engine.Step(1, kDt);
    EXPECT_EQ(listener.calls.back(), "complete Android_Interstitial SKIPPED");
    EXPECT_FALSE(service.Fullscreen().showing);
    EXPECT_FALSE(Covers(Screen()));
    // Ten frames are 1.25 s, longer than the whole show time, so a completion still due from the
    // timer would arrive here.
    engine.Step(10, kDt);
    EXPECT_EQ(listener.calls.size(), 2u) << "no second completion at the end of the show time";
}

TEST_F(AdScreenTest, ARewardedVideoCannotBeClosedAndShowsItsRewardWhenWatched) {
    Show("Android_Rewarded");
    EXPECT_FALSE(service.Fullscreen().skippable);
    EXPECT_TRUE(service.Fullscreen().rewarded);
    EXPECT_EQ(Close(Screen()), nullptr);
    EXPECT_FALSE(service.CloseFullscreen());
    // Eight frames are 1 s, on top of the one that Show has already stepped.
    engine.Step(8, kDt);
    EXPECT_EQ(listener.calls.back(), "complete Android_Rewarded COMPLETED");
    EXPECT_EQ(service.LastCompletedShow().placementId, "Android_Rewarded");
    auto rewardCard = [&] {
        // The loop keeps the whole temporary list alive because it ranges directly over a data
        // member of it.
        for (const UiElement& e : Screen().elements)
            if (e.text == "Reward earned!") return true;
        return false;
    };
    EXPECT_TRUE(rewardCard());
    // The cast rounds down and the extra frame then carries the time past the limit: a card of 3 s
    // would get 25 frames, or 3.125 s.
    engine.Step(static_cast<int>(kRewardCardSeconds / kDt) + 1, kDt);
    EXPECT_FALSE(rewardCard());
}

TEST_F(AdScreenTest, TheBannerStripStandsAtItsAnchor) {
    // The strip is 640 by 100 on a 1280 by 720 screen with y upwards. Centred it starts at x =
    // (1280 - 640) / 2 = 320 and y = (720 - 100) / 2 = 310; at the top y is 720 - 100 = 620.
    const struct {
        BannerPosition anchor;
        float x, y;  // lower-left corner
    } cases[] = {
        {BannerPosition::BottomCenter, 320, 0}, {BannerPosition::TopLeft, 0, 620},
        {BannerPosition::TopRight, 640, 620},   {BannerPosition::Center, 320, 310},
    };
    EXPECT_TRUE(Screen().elements.empty());
    service.ShowBanner("Android_Banner");
    for (const auto& c : cases) {
        // No frame is stepped in between: a new position shows in the very next list.
        service.SetBannerPosition(c.anchor);
        const UiDrawList list = Screen();
        ASSERT_FALSE(list.elements.empty());
        EXPECT_EQ(list.elements[0].rect, (Rect{c.x, c.y, 640, 100})) << std::string(NameOf(c.anchor));
    }
    service.HideBanner(false);
    EXPECT_TRUE(Screen().elements.empty());
}

}  // namespace
