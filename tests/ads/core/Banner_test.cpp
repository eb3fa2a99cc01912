/*
 * Sends banner requests through the manager and compares three results: what the test-mode SDK
 * shows, what the manager records, and what the subscribed panels are told. A request passes the
 * permission checks first; it then shows a ready banner of the same type again or takes the
 * request path, which records the settings and picks the show operation. Hiding takes the banner
 * off the screen but keeps that operation, while destroying drops it as well. SetUp meets the
 * conditions for a request, so a test can break one at a time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "ads/core/AdsManager.h"
#include "ads/core/AffectedByBanner.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/advertising/AdService.h"
#include "engine/advertising/Advertisement.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/AdFixtureResources.h"
#include "tests/support/AdsManagerTestAccess.h"

namespace VeltoAdScripts {
// Gives a panel its animator from MakePanel. A panel left without one throws when it is notified,
// which the subscriber failure test relies on.
class AffectedByBannerTestAccess {
public:
    static void SetAnimator(AffectedByBanner& panel, engine::Animator* animator) { panel.myAnimator = animator; }
};
}  // namespace VeltoAdScripts

using namespace engine;
using namespace VeltoAdScripts;
using Access = VeltoAdScripts::AdsManagerTestAccess;

namespace {

using Networks = std::optional<std::vector<AdNetworks>>;

// A started manager whose Unity network counts as initialised, online, with Unity as its only
// network; the test-mode SDK is initialised too, so that its banner really shows.
struct BannerTest : ::testing::Test {
    // Declared before the engine, so the assets exist before the manager is created and until the
    // engine has gone.
    testsupport::AdFixtureResources resources;
    Engine engine;
    AdsManager* manager = nullptr;

    void SetUp() override {
        SceneManager::AddScene("Splash", [] {});
        engine.Boot(0);
        manager = AdsManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->FncInitializeAdNetworks();
        // This flag is set without naming a manager, so it is shared between them. The refusal
        // test ends with it false, which is why it is set again for each test.
        Access::SetUnityAdsInitialized(true);
        SO_AdsManager::Instance()->ResetDeviceMemoryFilters();
        // A fixed memory size, together with the filters reset above, keeps the host machine's
        // memory from deciding what is allowed.
        Application::Settings().systemMemorySizeMb = 1024;
        manager->IncludedAdNetworks = {AdNetworks::Unity};

        AdServiceSettings settings;
        // With no initialisation time the SDK is ready within the two frames stepped below. It
        // must be configured before Initialize is called.
        settings.initializationSeconds = 0;
        Sdk().Configure(settings);
        Advertisement::Initialize("1234567", true, nullptr);
        engine.Step(2);
        ASSERT_TRUE(Advertisement::IsInitialized());
    }

    AdService& Sdk() { return engine.GetSystem<AdService>(); }
    // Returns the SDK's live state by reference, so calls made after a later request or hide see
    // the new values.
    const AdService::BannerState& SdkBanner() { return Sdk().Banner(); }

    // The offsets 7 and 9 match no expected coordinate, so a test can tell that they were not
    // used.
    void Show(Networks ads = std::nullopt, BannerPositions position = BannerPositions::Top,
              BannerTypes type = BannerTypes::Adaptive) {
        manager->FncShowBanner(std::move(ads), type, 320, 50, position, 7, 9);
    }

    // A panel with an animator holding the four banner states after a default "Idle".
    AffectedByBanner* MakePanel(const std::string& name = "Panel", bool withAnimator = true) {
        GameObject* object = GameObject::Create(name);
        // The object stays inactive while it is put together. Activating it subscribes the panel
        // and may move it at once, and by then the animator must be set.
        object->SetActive(false);
        Animator* animator = object->AddComponent<Animator>();
        animator->states = {"Idle", "TopBannerShow", "TopBannerHide", "BottomBannerShow", "BottomBannerHide"};
        AffectedByBanner* panel = object->AddComponent<AffectedByBanner>();
        // The object has an animator component either way; without this call the panel just has no
        // reference to it.
        if (withAnimator) AffectedByBannerTestAccess::SetAnimator(*panel, animator);
        object->SetActive(true);
        return panel;
    }
    // Reads the animator from the object and not through the panel's own reference.
    static std::string StateOf(AffectedByBanner* panel) {
        return panel->GetGameObject().GetComponent<Animator>()->CurrentState();
    }
};

TEST_F(BannerTest, AnAllowedRequestShowsTheUnityBannerAndRecordsItsSettings) {
    std::vector<std::pair<BannerPositions, bool>> received;
    manager->DlgBannerAffectedPanels += [&](BannerPositions p, bool on) { received.emplace_back(p, on); };

    Show(std::nullopt, BannerPositions::Top);

    EXPECT_TRUE(SdkBanner().showing);
    EXPECT_EQ(SdkBanner().placementId, "Banner_Android");
    EXPECT_EQ(SdkBanner().position, SdkBannerAnchor::TopCenter);
    EXPECT_TRUE(Access::IsBannerAdShowing(*manager));
    EXPECT_TRUE(Access::HasUnityBannerShow(*manager));
    EXPECT_EQ(Access::CurrentAdNetworks(*manager), manager->IncludedAdNetworks);  // no list: the included ones
    EXPECT_EQ(Access::CurrentBannerType(*manager), BannerTypes::Adaptive);
    EXPECT_EQ(Access::BannerSize(*manager), std::make_pair(320, 50));
    EXPECT_EQ(manager->GetBannerPosition(), BannerPositions::Top);
    // One request must give exactly one notification, with the position asked for and true for a
    // banner that is on.
    EXPECT_EQ(received, (std::vector<std::pair<BannerPositions, bool>>{{BannerPositions::Top, true}}));
}

TEST_F(BannerTest, ALoadRequestRecordsBothTypesAndShowsTheBanner) {
    LogCapture log;
    manager->FncLoadBanner(std::nullopt, BannerTypes::Smart, 468, 60, BannerPositions::Bottom, 0, 0);
    // The load request goes on to show the banner itself; no separate show call follows.
    EXPECT_TRUE(log.Has(LogLevel::Info, "FncLoadBanner(). | BannerType:  Smart | BannerPosition:  Bottom"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "FncRequestBanner()"));
    EXPECT_TRUE(SdkBanner().showing);
    EXPECT_EQ(Access::CurrentBannerType(*manager), BannerTypes::Smart);
    EXPECT_EQ(Access::TargetBannerType(*manager), BannerTypes::Smart);
    EXPECT_EQ(Access::BannerSize(*manager), std::make_pair(468, 60));
    EXPECT_EQ(Access::UnityBannerPosition(*manager), SdkBannerAnchor::BottomCenter);
}

TEST_F(BannerTest, ARefusedRequestLogsItsOpeningLinesAndChangesNoBannerState) {
    struct Case {
        const char* name;
        void (*refuse)(AdsManager&);
        const char* reason;
    };
    const Case cases[] = {
        {"ads off", [](AdsManager& m) { Access::SetAllowAds(m, false); }, "Ads not allowed."},
        {"offline",
         [](AdsManager&) { Application::Settings().internetReachability = NetworkReachability::NotReachable; },
         "No internet."},
        {"not initialised", [](AdsManager&) { Access::SetUnityAdsInitialized(false); },
         "IsAdAllowed:  Initialization not complete yet, return."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the refusal of the case before, so that one condition at a time blocks the
        // request. Without it the offline case would still have ads switched off.
        Access::SetAllowAds(*manager, true);
        Access::SetUnityAdsInitialized(true);
        Application::Settings().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        c.refuse(*manager);
        int notified = 0;
        // Assignment replaces the handler of the previous pass, whose captured counter no longer
        // exists. Adding with += would leave that handler to be called.
        manager->DlgBannerAffectedPanels = [&](BannerPositions, bool) { notified++; };
        // Created anew in each pass, so a line logged by an earlier case cannot satisfy the
        // checks.
        LogCapture log;

        manager->FncShowBanner(std::vector<AdNetworks>{AdNetworks::Unity}, BannerTypes::Large, 1, 2,
                               BannerPositions::BottomLeft, 0, 0);
        manager->FncLoadBanner(std::nullopt, BannerTypes::Large, 1, 2, BannerPositions::BottomLeft, 0, 0);

        EXPECT_TRUE(log.Has(LogLevel::Info, "FncShowBanner()"));
        EXPECT_TRUE(log.Has(LogLevel::Info, "FncShowBanner().List<AdNetworks> | BannerType:  Large | BannerPosition:  BottomLeft"));
        EXPECT_TRUE(log.Has(LogLevel::Info, "FncLoadBanner(). | BannerType:  Large | BannerPosition:  BottomLeft"));
        EXPECT_TRUE(log.Has(LogLevel::Info, c.reason));
        // The opening lines are logged before the permission checks and this one after them, so
        // its absence shows where the request stopped.
        EXPECT_FALSE(log.Has(LogLevel::Info, "FncRequestBanner()"));
        EXPECT_FALSE(SdkBanner().showing);
        EXPECT_FALSE(Access::IsBannerAdShowing(*manager));
        EXPECT_FALSE(Access::HasUnityBannerShow(*manager));
        // Nothing has been shown in this test, so from here on the expected values are those of a
        // new manager, 250 by 250 for the size included.
        EXPECT_EQ(manager->GetBannerPosition(), BannerPositions::None);
        EXPECT_EQ(Access::CurrentBannerType(*manager), BannerTypes::None);
        EXPECT_EQ(Access::BannerSize(*manager), std::make_pair(250, 250));
        EXPECT_TRUE(Access::CurrentAdNetworks(*manager).empty());
        EXPECT_EQ(notified, 0);
    }
}

// Whatever position a request names, the Unity banner sits at the anchor of its settings; the
// requested position is mapped and recorded, and is what the panels are told.
TEST_F(BannerTest, TheBannerSitsAtTheConfiguredAnchorWhateverThePositionRequested) {
    struct Case {
        BannerPositions requested;
        SdkBannerAnchor mapped;
    };
    // None and Custom leave the mapped anchor as it was: the default, top-left, in a new manager.
    const Case cases[] = {
        {BannerPositions::None, SdkBannerAnchor::TopLeft},          {BannerPositions::Custom, SdkBannerAnchor::TopLeft},
        {BannerPositions::Top, SdkBannerAnchor::TopCenter},         {BannerPositions::Bottom, SdkBannerAnchor::BottomCenter},
        {BannerPositions::TopLeft, SdkBannerAnchor::TopLeft},       {BannerPositions::TopRight, SdkBannerAnchor::TopRight},
        {BannerPositions::BottomLeft, SdkBannerAnchor::BottomLeft}, {BannerPositions::BottomRight, SdkBannerAnchor::BottomRight},
        {BannerPositions::Center, SdkBannerAnchor::Center},
    };
    manager->ClsUnity.BannerPosition = SdkBannerAnchor::BottomRight;
    // The order of the cases matters. None and Custom run first, while the mapped anchor is still
    // TopLeft; placed after Top they would find TopCenter.
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.requested));
        std::vector<BannerPositions> received;
        manager->DlgBannerAffectedPanels = [&](BannerPositions p, bool) { received.push_back(p); };
        // Moves the SDK's banner away from BottomRight, so finding it there again proves that this
        // very request placed it.
        Sdk().SetBannerPosition(SdkBannerAnchor::TopLeft);
        LogCapture log;

        Show(std::vector<AdNetworks>{AdNetworks::Unity}, c.requested);

        EXPECT_EQ(SdkBanner().position, SdkBannerAnchor::BottomRight);
        EXPECT_TRUE(SdkBanner().showing);
        EXPECT_EQ(Access::UnityBannerPosition(*manager), c.mapped);
        EXPECT_TRUE(log.Has(LogLevel::Info, "unityBannerPosition:  " + std::string(engine::NameOf(c.mapped))));
        EXPECT_EQ(manager->GetBannerPosition(), c.requested);
        EXPECT_EQ(received, std::vector<BannerPositions>{c.requested});
    }
}

TEST_F(BannerTest, CustomCoordinatesComeFromTheScreenHeightInDensityIndependentUnits) {
    Application::Settings().screenHeight = 1920;
    Application::Settings().screenDpi = 480;
    LogCapture log;
    Show(std::nullopt, BannerPositions::Custom);  // x 7 and y 9 are not used
    // At 480 dpi one unit is 480 / 160 = 3 pixels, so a height of 1920 pixels gives y = 640, while
    // x is 0.
    EXPECT_EQ(Access::BannerCoordinates(*manager), std::make_pair(0, 640));
    EXPECT_TRUE(log.Has(LogLevel::Info, "------------- bannerPositionX:  0 | bannerPositionY:  640"));

    // A screen that reports no density gives the smallest integer rather than undefined behaviour.
    Application::Settings().screenDpi = 0;
    Show(std::nullopt, BannerPositions::Custom);
    // With a density of 0 the unit size is 0 and the division gives infinity, which no integer can
    // hold.
    EXPECT_EQ(Access::BannerCoordinates(*manager), std::make_pair(0, INT32_MIN));

    Application::Settings().screenDpi = 320;
    // The same rule with other numbers: 320 dpi makes a unit 2 pixels, so 320 pixels become 160.
    // At 420 dpi the factor is 2.625 and 100 pixels become about 38.1.
    EXPECT_FLOAT_EQ(manager->ConvertPixelsToDP(320), 160.0f);
    Application::Settings().screenDpi = 420;
    EXPECT_FLOAT_EQ(manager->ConvertPixelsToDP(100), 100.0f / (420.0f / 160.0f));
}

TEST_F(BannerTest, AListWithoutUnityReusesTheShowOperationPickedBeforeIfAny) {
    const std::vector<AdNetworks> admobOnly{AdNetworks::Admob};
    // No show operation has been picked yet and this list brings none, so nothing appears, though
    // the list is still recorded.
    Show(admobOnly);
    EXPECT_FALSE(SdkBanner().showing);
    EXPECT_FALSE(Access::IsBannerAdShowing(*manager));
    EXPECT_EQ(Access::CurrentAdNetworks(*manager), admobOnly);

    Show(std::vector<AdNetworks>{AdNetworks::Admob, AdNetworks::Unity});
    ASSERT_TRUE(SdkBanner().showing);
    // Hiding keeps the show operation picked by the request before, and that is what the next
    // request uses.
    manager->FncHideBanner();
    ASSERT_FALSE(SdkBanner().showing);

    Show(admobOnly);
    // The list still names Admob alone. The banner appears because the Unity operation is left
    // over from the earlier request.
    EXPECT_TRUE(SdkBanner().showing);
}

TEST_F(BannerTest, AReadyBannerOfTheSameTypeIsShownAgainWithoutANewRequest) {
    Show();
    manager->FncHideBanner();
    // No load callback arrives for the banner here, so the load state is set by hand. Without this
    // the next request would take the request path.
    Access::SetBannerLoadState(*manager, false, true, true);

    LogCapture log;
    Show(std::vector<AdNetworks>{AdNetworks::Admob, AdNetworks::Unity}, BannerPositions::Bottom);
    EXPECT_TRUE(SdkBanner().showing);
    EXPECT_FALSE(log.Has(LogLevel::Info, "FncShowBanner().Request new banner"));
    // These are the four conditions for showing a banner again: not loading, ready, a show
    // operation present, and the current type equal to the target. A single one the other way
    // leads to a new request.
    EXPECT_TRUE(log.Has(LogLevel::Info, "isBannerAdLoading: False | isBannerAdReady: TruedlgShowBannerAd == null: False | "
                                        "_currentBannerType != _targetBannerType: False"));
    EXPECT_EQ(Access::AdNetworksToRecallAd(*manager), (std::vector<AdNetworks>{AdNetworks::Admob, AdNetworks::Unity}));

    // Another type takes the request path.
    log.Clear();
    // Smart differs from the Adaptive type recorded so far, which is enough to ask for a new
    // banner even though one is ready.
    Show(std::nullopt, BannerPositions::Bottom, BannerTypes::Smart);
    EXPECT_TRUE(log.Has(LogLevel::Info, "FncShowBanner().Request new banner"));
    EXPECT_EQ(Access::CurrentBannerType(*manager), BannerTypes::Smart);

    // Ready but the Unity banner not loaded: nothing is shown, and the list is kept for the retry.
    manager->FncHideBanner();
    Access::SetBannerLoadState(*manager, true, false, false);
    Show(std::nullopt, BannerPositions::Bottom, BannerTypes::Smart);
    EXPECT_FALSE(SdkBanner().showing);
    // The request gave no list, so the included networks are what is kept.
    EXPECT_EQ(Access::AdNetworksToRecallAd(*manager), manager->IncludedAdNetworks);
}

TEST_F(BannerTest, WithNoLoadCallbackEveryShowRequestsANewBanner) {
    LogCapture log;
    Show();
    // Same type as the call before, yet it cannot reuse that banner, because nothing has marked it
    // as ready.
    Show();
    int requests = 0;
    // The comparison adds 1 for each line equal to the whole text, so other lines that mention the
    // banner are not counted.
    for (const LogLine& line : log.Lines()) requests += line.text == "FncShowBanner().Request new banner";
    EXPECT_EQ(requests, 2);
}

TEST_F(BannerTest, DestroyForgetsTheShowOperationUntilTheNextRequest) {
    Show();
    manager->FncDestroyBanner();
    EXPECT_FALSE(SdkBanner().showing);
    // An empty placement is what tells destroying from hiding, which leaves the placement in the
    // SDK.
    EXPECT_TRUE(SdkBanner().placementId.empty());
    EXPECT_FALSE(Access::HasUnityBannerShow(*manager));

    // Hide after destroy does not reach the SDK: a banner the SDK shows stays.
    Sdk().ShowBanner("Other");
    // Hiding and destroying go through the operation that was dropped, so neither reaches the
    // banner that the test showed directly on the SDK.
    manager->FncHideBanner();
    EXPECT_TRUE(SdkBanner().showing);
    manager->FncDestroyBanner();
    EXPECT_TRUE(SdkBanner().showing);

    Show();
    // The new request picks the operation again and takes the SDK's banner over from "Other".
    EXPECT_EQ(SdkBanner().placementId, "Banner_Android");
    EXPECT_TRUE(Access::HasUnityBannerShow(*manager));
}

TEST_F(BannerTest, AroundAFullScreenAdABannerThatWasShowingIsHiddenAndRestored) {
    // Type, size and position all differ from the defaults of Show, so the values restored later
    // must come from the manager's own record.
    manager->FncShowBanner(std::vector<AdNetworks>{AdNetworks::Unity}, BannerTypes::Large, 300, 60,
                           BannerPositions::BottomLeft, 5, 5);
    // Called as before a full-screen ad: it remembers that a banner was showing and hides it.
    Access::CheckBannerStatus(*manager);
    EXPECT_TRUE(Access::WasBannerAdBeingShow(*manager));
    EXPECT_FALSE(SdkBanner().showing);
    EXPECT_FALSE(Access::IsBannerAdShowing(*manager));
    EXPECT_FALSE(SdkBanner().placementId.empty());  // hidden, not destroyed

    std::vector<std::pair<BannerPositions, bool>> received;
    // Set after the hide, so the list holds just what the restoring sends.
    manager->DlgBannerAffectedPanels = [&](BannerPositions p, bool on) { received.emplace_back(p, on); };
    LogCapture log;
    Access::LoadBannerToPreviousState(*manager);
    EXPECT_TRUE(SdkBanner().showing);
    EXPECT_TRUE(log.Has(LogLevel::Info, "FncShowBanner().List<AdNetworks> | BannerType:  Large | BannerPosition:  BottomLeft"));
    EXPECT_EQ(Access::BannerSize(*manager), std::make_pair(300, 60));
    EXPECT_EQ(received, (std::vector<std::pair<BannerPositions, bool>>{{BannerPositions::BottomLeft, true}}));
}

TEST_F(BannerTest, AfterAFullScreenAdWithNoBannerBeforeItNoBannerIsRequested) {
    Show();
    // The banner is already hidden when the ad begins, so the manager remembers that none was
    // showing and restores nothing afterwards.
    manager->FncHideBanner();
    Access::CheckBannerStatus(*manager);
    EXPECT_FALSE(Access::WasBannerAdBeingShow(*manager));
    LogCapture log;
    Access::LoadBannerToPreviousState(*manager);
    EXPECT_FALSE(log.Has(LogLevel::Info, "FncShowBanner()"));
    EXPECT_FALSE(SdkBanner().showing);
}

TEST_F(BannerTest, ASubscriberFailureIsCaughtByTheShowAndTheBannerStaysShown) {
    // This panel subscribes like the others but has no animator reference, so the notification
    // sent by the show throws.
    AffectedByBanner* panel = MakePanel("Broken", /*withAnimator=*/false);
    (void)panel;
    LogCapture log;
    Show();
    EXPECT_TRUE(log.Has(LogLevel::Error, "Exception in ShowUnityBannerAd()"));
    // Holds although the subscriber threw: a failing panel must not make the manager lose track of
    // a banner that is on screen.
    EXPECT_TRUE(Access::IsBannerAdShowing(*manager));
}

TEST_F(BannerTest, PanelsMoveWhenABannerShowsAndBackWhenItGoes) {
    AffectedByBanner* panel = MakePanel();
    EXPECT_EQ(StateOf(panel), "Idle");
    EXPECT_EQ(manager->DlgBannerAffectedPanels.Count(), 1u);

    Show(std::nullopt, BannerPositions::TopRight);
    EXPECT_EQ(StateOf(panel), "TopBannerShow");
    // Hiding names no position. The panel gets the last one requested, TopRight, which belongs to
    // the top group.
    manager->FncHideBanner();
    EXPECT_EQ(StateOf(panel), "TopBannerHide");
    Show(std::nullopt, BannerPositions::BottomLeft);
    EXPECT_EQ(StateOf(panel), "BottomBannerShow");
    manager->FncDestroyBanner();
    EXPECT_EQ(StateOf(panel), "BottomBannerHide");

    // Positions in neither group leave the panel as it is.
    for (BannerPositions p : {BannerPositions::Center, BannerPositions::Custom, BannerPositions::None}) {
        Show(std::nullopt, p);
        // The panel keeps the state it had before the loop, since these three positions neither
        // show nor hide anything for it.
        EXPECT_EQ(StateOf(panel), "BottomBannerHide") << NameOf(p);
    }
}

TEST_F(BannerTest, APanelEnabledAfterAPlainTopOrBottomRequestAdjustsAtOnce) {
    struct Case {
        BannerPositions last;
        const char* state;
    };
    const Case cases[] = {{BannerPositions::Top, "TopBannerShow"},
                          {BannerPositions::Bottom, "BottomBannerShow"},
                          {BannerPositions::TopLeft, "Idle"},
                          {BannerPositions::Center, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.last));
        Show(std::nullopt, c.last);
        manager->FncHideBanner();  // whether a banner is on screen does not matter
        AffectedByBanner* panel = MakePanel();
        // A panel that is just enabled reads the recorded position, and Top and Bottom alone move
        // it. TopLeft leaves it idle here, although a panel already subscribed does react to a
        // corner.
        EXPECT_EQ(StateOf(panel), c.state);
        // Removes the panel at once, so it is not there to receive the request of the next case.
        GameObject::DestroyImmediate(&panel->GetGameObject());
    }
}

TEST_F(BannerTest, ADisabledPanelIsUnsubscribedAndReEnablingSubscribesItOnce) {
    AffectedByBanner* panel = MakePanel();
    AffectedByBanner* other = MakePanel("Other");
    panel->SetEnabled(false);
    // The remaining subscriber is the other panel.
    EXPECT_EQ(manager->DlgBannerAffectedPanels.Count(), 1u);

    Show(std::nullopt, BannerPositions::BottomRight);
    EXPECT_EQ(StateOf(panel), "Idle");
    EXPECT_EQ(StateOf(other), "BottomBannerShow");

    panel->SetEnabled(true);
    panel->SetEnabled(false);
    panel->SetEnabled(true);
    // After three switches the panel must be subscribed once; a count of 3 would mean that
    // enabling had added it twice.
    EXPECT_EQ(manager->DlgBannerAffectedPanels.Count(), 2u);
    Show(std::nullopt, BannerPositions::Top);
    EXPECT_EQ(StateOf(panel), "TopBannerShow");

    // Destroying the panel unsubscribes it too, so the manager never calls a panel that is gone.
    GameObject::DestroyImmediate(&panel->GetGameObject());
    EXPECT_EQ(manager->DlgBannerAffectedPanels.Count(), 1u);
    Show(std::nullopt, BannerPositions::Bottom);
    EXPECT_EQ(StateOf(other), "BottomBannerShow");
}

TEST_F(BannerTest, DisablingAPanelWithNoManagerCreatesOneUnlessTheApplicationIsQuitting) {
    AffectedByBanner* panel = MakePanel();
    // Destroying the holder takes the manager below it along, so the fixture's pointer must not be
    // used from here on.
    GameObject::DestroyImmediate(manager->GetGameObject().Parent());
    ASSERT_TRUE(GameObject::FindObjectsOfType<AdsManager>(true).empty());

    // To unsubscribe, the panel asks for the manager, and asking creates one when there is none.
    panel->SetEnabled(false);
    const std::vector<AdsManager*> created = GameObject::FindObjectsOfType<AdsManager>(true);
    ASSERT_EQ(created.size(), 1u);
    // Removing a panel from a manager it never joined must leave the list empty and must not fail.
    EXPECT_EQ(created[0]->DlgBannerAffectedPanels.Count(), 0u);

    // While quitting there is no manager: enabling and disabling do nothing, and do not fail.
    panel->SetEnabled(true);
    // The panel was enabled just before this, so the disable that follows really goes through its
    // unsubscribing with no manager to be had.
    Application::Quit();
    engine.Step(1);
    ASSERT_EQ(AdsManager::Instance(), nullptr);
    LogCapture log;
    panel->SetEnabled(false);
    panel->SetEnabled(true);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
