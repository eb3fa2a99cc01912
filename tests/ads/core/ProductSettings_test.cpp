/*
 * Checks that product settings which are missing or refused are reported as an error in the log,
 * with a different message for each case, and that lookups then yield no settings and an empty
 * link.
 */
#include "ads/core/ProductSettings.h"

#include <gtest/gtest.h>

#include "ads/core/ProductInfo.h"
#include "tests/engine/data/DataFixture.h"

namespace {

using engine::LogLevel;

using ProductSettingsTest = datatest::DataTest;

constexpr const char* kMissing = "ProductSettings: no asset \"ProductSettings\" in the content folders";

// Without the asset the product has no ids, so ads stay off: that is said once a run, not left
// to silence.
TEST_F(ProductSettingsTest, AMissingAssetIsOneErrorLineInEachRun) {
    EXPECT_EQ(ProductSettings::Current(), nullptr);
    EXPECT_EQ(ProductInfo::ClsLinks::RateUs(), "");
    // Two lookups have been made by now, but the error is logged once.
    EXPECT_EQ(log_.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, kMissing));
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "ads stay off"));

    // Begins a new run; the captured log carries on, so the counts below add up over the runs.
    Restart();
    EXPECT_EQ(ProductSettings::Current(), nullptr);
    EXPECT_EQ(log_.Count(LogLevel::Error), 2) << "the next run says it again";

    folder_.Write("ProductSettings.asset.json", R"({"type": "ProductSettings", "fields": {"RateUsLink": "https://example.org/rate"}})");
    Restart();
    EXPECT_EQ(ProductInfo::ClsLinks::RateUs(), "https://example.org/rate");
    EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(ProductSettingsTest, ARefusedAssetIsReportedAsRefusedNotAsMissing) {
    // A number stands where the link's text belongs, so the file is found but cannot be accepted.
    folder_.Write("ProductSettings.asset.json", R"({"type": "ProductSettings", "fields": {"RateUsLink": 7}})");
    EXPECT_EQ(ProductSettings::Current(), nullptr);
    EXPECT_TRUE(log_.HasFragment(LogLevel::Error, "Asset file refused"));
    EXPECT_FALSE(log_.HasFragment(LogLevel::Error, kMissing));
}

}  // namespace
