// The runner's --inspect FILE: the ad inspector's snapshot at the run's end, as JSON, after a
// scripted run of the ad test screen: a rewarded video watched, an interstitial that never fills.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/data/DataProbe.h"
#include "tests/engine/storage/TempDataFolder.h"
#include "tests/support/RunProgram.h"

namespace {

// Finds the snapshot entry by its "type" member and returns a copy. An absent type gives a null
// value, and indexing that const null by a key throws, so a missing entry fails the test instead
// of slipping through.
nlohmann::json TypeOf(const nlohmann::json& snapshot, const std::string& type) {
    for (const auto& t : snapshot["adTypes"])
        if (t["type"] == type) return t;
    return nullptr;
}

TEST(AdInspect, TheRunEndsWithTheSnapshotOfItsAds) {
    datatest::TempFolder files;
    engine::TempDataFolder data;
    const std::string inspect = (files.Path() / "inspect.json").string();
    // At 0.02 s a frame the click falls at 1.6 s and the run ends at 4 s, which leaves 2.4 s for
    // the video and the load after it. The ads file scripts the interstitial only, so the rewarded
    // video keeps the default outcomes.
    const auto run = testsupport::RunProgram(
        {THRONE_RUNNER_PATH, "--scene", "10", "--frames", "200", "--data-dir", data.Path().string(), "--inspect", inspect,
         "--script", files.Write("script.json", R"([{"frame": 80, "click": "Canvas/AdButtons/RewardedBtn"}])").string(),
         "--ads", files.Write("ads.json", R"({"placements": {"Interstitial_Android": {"load": "NO_FILL"}}})").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(inspect);
    ASSERT_TRUE(in) << "no " << inspect;
    const nlohmann::json s = nlohmann::json::parse(in);
    EXPECT_EQ(s["frame"], 200);
    EXPECT_TRUE(s["managerPresent"].get<bool>());
    // Looked up by position, so this depends on the order in which the snapshot lists its
    // networks.
    EXPECT_EQ(s["networks"][1]["state"], "initialised");
    const nlohmann::json rewarded = TypeOf(s, "Rewarded");
    EXPECT_EQ(rewarded["lastShow"]["outcome"], "COMPLETED");
    EXPECT_EQ(rewarded["lastLoad"]["outcome"], "FILLED");  // loaded again after the show
    EXPECT_TRUE(rewarded["ready"].get<bool>());
    const nlohmann::json interstitial = TypeOf(s, "Interstitial");
    EXPECT_EQ(interstitial["lastLoad"]["outcome"], "NO_FILL");
    EXPECT_FALSE(interstitial["ready"].get<bool>());
    EXPECT_GT(interstitial["lastLoad"]["latencySeconds"].get<double>(), 0.4);
    // One event must match both the name and the placement, wherever it stands in the list.
    bool completedEvent = false;
    for (const auto& e : s["events"])
        completedEvent |= e["what"] == "OnUnityAdsShowComplete" && e["placement"] == "Rewarded_Android";
    EXPECT_TRUE(completedEvent) << s["events"].dump();
}

}  // namespace
