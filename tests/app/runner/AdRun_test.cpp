// The product's full-screen ads as a player meets them, in the headless runner: the menu's reward
// panel and the ad test screen, with the ad service's outcomes scripted by the fixture files in
// ads/ and delivered on the main thread or on a worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/data/DataProbe.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/OutputLines.h"
#include "tests/support/RunProgram.h"

namespace {

using engine::PlayerPrefs;
using testsupport::ExpectInOrder;
using testsupport::ProgramResult;

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// Each run once with the SDK's callbacks on the main thread and once on a worker thread.
class AdRun : public ::testing::TestWithParam<const char*> {
protected:
    datatest::TempFolder files;
    engine::TempDataFolder data;

    // The fixture file of that name, with this run's callback thread.
    std::string Ads(const std::string& name) const {
        std::ifstream in(std::string(THRONE_SOURCE_DIR) + "/tests/app/runner/ads/" + name);
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["callbacks"] = GetParam();
        return files.Write(name, settings.dump()).string();
    }
    ProgramResult Run(const std::string& scene, int frames, const std::string& script, const std::string& ads) {
        return testsupport::RunProgram({THRONE_RUNNER_PATH, "--scene", scene, "--frames", std::to_string(frames),
                                        "--script", files.Write("script.json", script).string(), "--ads", ads,
                                        "--data-dir", data.Path().string()});
    }
    // The menu, straight from the splash; the panel opens once the manager has initialised and
    // loaded (about a second), and its watch button is pressed.
    ProgramResult WatchInMenu(const std::string& ads, int frames = 200) {
        return Run("0", frames, R"([
          {"frame": 2, "click": "Canvas/SkipBtn"},
          {"frame": 60, "call": "MainMenu", "component": "MainMenu", "operation": "Rewardpanel"},
          {"frame": 62, "click": "Canvas/RewardPanel/Box/WatchBtn"},
          {"frame": 190, "click": "Canvas/RewardPanel/CloseBtn"}
        ])",
                   ads);
    }
    static bool PanelWasClosed(const std::string& output) {
        return output.find("click 'Canvas/RewardPanel/CloseBtn' ignored: the button is not interactable") !=
               std::string::npos;
    }
};

TEST_P(AdRun, AWatchedVideoPaysAThousandCoinsOnceAlsoAfterARestart) {
    const std::string ads = Ads("rewarded-completed.json");
    for (int coins : {1000, 2000}) {
        const ProgramResult run = WatchInMenu(ads);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(Occurrences(run.output, "[info] The ad was successfully shown.\n"), 1u) << run.output;
        EXPECT_TRUE(PanelWasClosed(run.output)) << run.output;
        PlayerPrefs::Close();  // read what the runner wrote, not this process's copy
        EXPECT_EQ(PlayerPrefs::GetInt("Currency"), coins);
    }
}

TEST_P(AdRun, ASkippedVideoPaysNothingAndClosesThePanel) {
    const ProgramResult run = WatchInMenu(Ads("rewarded-skipped.json"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[info] The ad was skipped before reaching the end.\n"), std::string::npos) << run.output;
    EXPECT_TRUE(PanelWasClosed(run.output)) << run.output;
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 0);
}

TEST_P(AdRun, AVideoThatWasNotReadyShowsByItselfOnceLoaded) {
    // The load at initialisation finds no fill; the press loads again, and the video follows.
    const ProgramResult run = WatchInMenu(Ads("rewarded-nofill-then-filled.json"), 260);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ExpectInOrder(run.output, {"[info] Load Failed: [NO_FILL:Rewarded_Android] No fill for placement Rewarded_Android",
                               "[info] Script, frame 62: click 'Canvas/RewardPanel/Box/WatchBtn'",
                               "[info] dlgShowRewardedAd == null",
                               "[info] RewardedAdLoadedNowShowIt().dlgLoadAndShowRewardedAd:  FncShowRewardedAd",
                               "[info] delegateShowRewardedAd == ShowUnityRewarded",
                               "[info] The ad was successfully shown."});
    EXPECT_EQ(PlayerPrefs::GetInt("Currency"), 1000);
}

TEST_P(AdRun, AnInterstitialWithNoFillIsAskedForAgainThenTheArmedSceneLoadsWithoutIt) {
    // The ad test screen's button arms the menu (build index 2) with 1 attempt 5 s apart.
    const ProgramResult run =
        Run("10", 450, R"([{"frame": 60, "click": "Canvas/AdButtons/InterstitialMenuBtn"}])", Ads("interstitial-nofill.json"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Occurrences(run.output, "[info] FncShowInterstitialAd().dlgShowInterstitialAd == null\n"), 2u) << run.output;
    EXPECT_EQ(Occurrences(run.output, "OnUnityAdsShowStart"), 0u) << "no ad was shown";
    std::smatch loaded;
    ASSERT_TRUE(std::regex_search(run.output, loaded, std::regex(R"(Runner, frame (\d+): scene 'MainMenu' loaded)")))
        << run.output;
    // 5 s and then 1 s of game time at 0.02 s a frame after the press, plus the frames between
    // the steps and of the background load.
    const int frame = std::stoi(loaded[1]);
    EXPECT_GE(frame, 60 + 300);
    EXPECT_LE(frame, 60 + 310);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, AdRun, ::testing::Values("main", "worker"));

// The ad test screen's Consent button shows the consent service's answer in the result panel,
// as the other buttons show theirs.
TEST(AdTestConsent, TheConsentButtonShowsItsAnswer) {
    struct Case {
        const char* consent;
        const char* shown;
    };
    const Case cases[] = {
        {R"({"gather": "OBTAINED", "seconds": 0.2})", "Consent: obtained"},
        {R"({"gather": "NOT_REQUIRED", "seconds": 0.2})", "Consent: not required"},
        {R"({"gather": "ERROR", "message": "No network", "seconds": 0.2})", "Consent: error - No network"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent);
        datatest::TempFolder files;
        engine::TempDataFolder data;
        const std::string report = (files.Path() / "report.json").string();
        const std::string ads = files.Write("ads.json", std::string(R"({"consent": )") + c.consent + "}").string();
        const std::string script = files.Write("script.json", R"([{"frame": 20, "click": "Canvas/AdButtons/ConsentBtn"}])").string();
        const ProgramResult run = testsupport::RunProgram({THRONE_RUNNER_PATH, "--scene", "10", "--frames", "60", "--script",
                                                           script, "--ads", ads, "--data-dir", data.Path().string(),
                                                           "--report", report});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const nlohmann::json labels = engine::JsonFile::Read(report)["labels"];
        EXPECT_NE(std::find(labels.begin(), labels.end(), c.shown), labels.end()) << labels.dump() << "\n" << run.output;
        EXPECT_EQ(std::find(labels.begin(), labels.end(), "Consent: gathering..."), labels.end()) << labels.dump();
    }
}

}  // namespace
