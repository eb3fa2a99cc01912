// The ad framework's counts, delays, sizes and durations, as its asset and template files give
// them: a value outside its range refuses the file with one error line naming the file, the field
// and the range; the ends of each range are taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/core/SO_AdsManager.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataFixture.h"

namespace {

using engine::LogLevel;
using engine::Resources;

// One row of the tables below. The text in it goes into the file and the expected message as it
// stands, so a new case needs only a new row.
struct RangeCase {
    const char* what;
    const char* type;    // an asset type, or a component type read from a template
    std::string fields;  // the "fields" object's text
    // Matched as a fragment, so a row may start partway through the message, at the component or
    // the field, when the text before it is not the point of the case.
    std::string error;   // what follows the file's name in the error line; empty when taken
};

// Pastes the type and fields in unescaped, so fields must be a complete JSON object, braces
// included; a slip there would make the file fail for a reason other than its range.
std::string AssetText(const RangeCase& c) {
    return std::string(R"({"type": ")") + c.type + R"(", "fields": )" + c.fields + "}";
}

// Wraps the fields in a single component of an object named Ads; the first template row expects
// that name in its error, so the two change together.
std::string TemplateText(const RangeCase& c) {
    return std::string(R"({"name": "Ads", "components": [{"type": ")") + c.type + R"(", "fields": )" + c.fields + "}]}";
}

using AdFieldRanges = datatest::DataTest;

// Each row is written to a file of its own, loaded by name and judged by the result and the error
// log. The checks are EXPECTs, so one failing row does not stop the rest.
TEST_F(AdFieldRanges, AValueOutsideItsRangeRefusesTheFileNamingFieldAndRange) {
    const char* settings = "VeltoAdScripts.SO_AdsManager";
    const char* manager = "VeltoAdScripts.AdsManager";
    // Nested values are named by their path. In the first row the filter of 512 is in range and
    // the second filter holds -1, so the error says item 1: items count from zero.
    const std::vector<RangeCase> assets = {
        {"negative memory size", settings, R"({"deviceMemoryFilters": [{"SizeInMbs": 512}, {"MinSizeInMbs": -1}]})",
         ", field 'deviceMemoryFilters': item 1: MinSizeInMbs: the value -1 is out of range (0 to 1048576)"},
        {"negative system memory", settings, R"({"systemMemory": -4096})",
         ", field 'systemMemory': the value -4096 is out of range (0 to 1048576)"},
        {"negative delay between networks", settings, R"({"DelayBeforeInitializingNextSDK": -0.1})",
         ", field 'DelayBeforeInitializingNextSDK': the value -0.1 is out of range (0 to 3600)"},
        {"pacing of a day", settings, R"({"FullscreenPacing": {"Rewarded": {"MinSecondsBetweenShows": 86400}}})",
         ", field 'FullscreenPacing': Rewarded: MinSecondsBetweenShows: the value 86400 is out of range (0 to 3600)"},
        {"negative cap", settings, R"({"FullscreenPacing": {"Interstitial": {"MaxShowsPerSession": -1}}})",
         ", field 'FullscreenPacing': Interstitial: MaxShowsPerSession: the value -1 is out of range (0 to 100000)"},
        {"the ends of the ranges", settings,
         R"({"deviceMemoryFilters": [{"SizeInMbs": 0, "MaxSizeInMbs": 1048576}], "DelayBeforeInitializingNextSDK": 3600,
             "FullscreenPacing": {"Interstitial": {"MinSecondsBetweenShows": 0, "MaxShowsPerSession": 100000}}})",
         ""},
    };
    // The 3.4e38 row is still a finite float, so it is the range that must refuse it. The message
    // shows it as 3.4e+38, the number printed anew rather than the file's own text.
    const std::vector<RangeCase> templates = {
        {"a show that never ends", manager, R"({"ShowTimeoutSeconds": 3.4e38})",
         ", object 'Ads', component VeltoAdScripts.AdsManager, field 'ShowTimeoutSeconds': the value 3.4e+38 is out of "
         "range (0 to 3600)"},
        {"a show of an hour and a second", manager, R"({"ShowTimeoutSeconds": 3601})",
         "field 'ShowTimeoutSeconds': the value 3601 is out of range (0 to 3600)"},
        {"negative load timeout", manager, R"({"LoadTimeoutSeconds": -30})",
         "field 'LoadTimeoutSeconds': the value -30 is out of range (0 to 3600)"},
        {"negative network attempts", manager, R"({"ClsAdmob": {"AdmobRewardRequestAttemts": -3}})",
         "field 'ClsAdmob': AdmobRewardRequestAttemts: the value -3 is out of range (0 to 100)"},
        {"negative network recall delay", manager, R"({"ClsAdmob": {"AdmobBannerRequestRecallDelay": -5}})",
         "field 'ClsAdmob': AdmobBannerRequestRecallDelay: the value -5 is out of range (0 to 3600)"},
        {"negative close-button delay", manager, R"({"Ui": {"Canvases": {"Delay_ShowBtnClose": -3}}})",
         "field 'Ui': Canvases: Delay_ShowBtnClose: the value -3 is out of range (0 to 3600)"},
        {"a handler's million attempts", "VeltoAdScripts.AdHandler", R"({"Attempts": 1000000})",
         "component VeltoAdScripts.AdHandler, field 'Attempts': the value 1000000 is out of range (0 to 100)"},
        {"a handler's negative reload delay", "VeltoAdScripts.InterstitialAdHandler", R"({"AdReloadDelay": -5})",
         "component VeltoAdScripts.InterstitialAdHandler, field 'AdReloadDelay': the value -5 is out of range (0 to 3600)"},
        {"a handler's negative action delay", "VeltoAdScripts.RewardedAdHandler", R"({"ActionDelay": -1})",
         "component VeltoAdScripts.RewardedAdHandler, field 'ActionDelay': the value -1 is out of range (0 to 3600)"},
        {"the ends of the ranges", manager,
         R"({"ShowTimeoutSeconds": 3600, "LoadTimeoutSeconds": 0, "ClsAdmob": {"AdmobRewardRequestAttemts": 100}})", ""},
    };

    // Runs on across both tables, so the six assets are Case1 to Case6 and the templates start at
    // Case7; no two rows share a name.
    int file = 0;
    for (const bool isTemplate : {false, true}) {
        for (const RangeCase& c : isTemplate ? templates : assets) {
            SCOPED_TRACE(c.what);
            // The counts below are per row; errors left from an earlier refusal would break both
            // the 0 and the 1.
            log_.Clear();
            const std::string name = "Case" + std::to_string(++file);
            const auto path = folder_.Write(name + (isTemplate ? ".template.json" : ".asset.json"),
                                            isTemplate ? TemplateText(c) : AssetText(c));
            const bool loaded = isTemplate ? Resources::LoadTemplate(name) != nullptr : Resources::LoadAsset(name) != nullptr;
            // A row without an error holds values at the ends of their ranges, which must load and
            // log no error.
            if (c.error.empty()) {
                EXPECT_TRUE(loaded);
                EXPECT_EQ(log_.Count(LogLevel::Error), 0);
                continue;
            }
            EXPECT_FALSE(loaded);
            // With exactly one error line, the two fragment checks below must both match that same
            // line, which ties the file's name to the field and range.
            EXPECT_EQ(log_.Count(LogLevel::Error), 1);
            const std::string start = std::string(isTemplate ? "Template" : "Asset") + " file refused: '" + path.string() + "'";
            EXPECT_TRUE(log_.HasFragment(LogLevel::Error, start)) << start;
            EXPECT_TRUE(log_.HasFragment(LogLevel::Error, c.error))
                << "expected: " << c.error << "\nlast error: " << (log_.Lines().empty() ? "" : log_.Lines().back().text);
        }
    }
}

}  // namespace
