/*
 * Decides whether a full-screen ad type may start a show now, from a minimum gap between starts
 * and a cap per session. Apply lays the remote override over the asset's figures, PacingOf picks
 * one type's part, and Check weighs that part against the recorded shows. Check records nothing: a
 * show counts only once Started is called for it. Every time passed in must come from the same
 * clock, since the times are subtracted from one another.
 */
#include "ads/core/FullscreenPacing.h"

#include <algorithm>
#include <cstdio>

#include "ads/core/AdFieldRanges.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

namespace {

// A function set once when the program starts (by the analytics layer's registration), never
// per run: it reads the run's own record when called.
RemotePacing::Override& TheOverride() {
    // Built on the first call, so another source file's start-up code can set the override
    // whatever order the files are initialised in.
    static RemotePacing::Override apply;
    return apply;
}

const bool registered = [] {
    engine::RegisterRecord<ClsPacing>("VeltoAdScripts.ClsPacing")
        .Field("MinSecondsBetweenShows", &ClsPacing::MinSecondsBetweenShows)
        .Range(kSecondsRange)
        .Field("MaxShowsPerSession", &ClsPacing::MaxShowsPerSession)
        .Range(kShowsRange);
    // ClsPacing is registered just above, so these three fields find their type known.
    engine::RegisterRecord<ClsFullscreenPacing>("VeltoAdScripts.ClsFullscreenPacing")
        .Field("Interstitial", &ClsFullscreenPacing::Interstitial)
        .Field("InterstitialSplash", &ClsFullscreenPacing::InterstitialSplash)
        .Field("Rewarded", &ClsFullscreenPacing::Rewarded);
    engine::RegisterRecord<ClsTestImpressionRevenue>("VeltoAdScripts.ClsTestImpressionRevenue")
        .Field("Interstitial", &ClsTestImpressionRevenue::Interstitial)
        .Field("InterstitialSplash", &ClsTestImpressionRevenue::InterstitialSplash)
        .Field("Rewarded", &ClsTestImpressionRevenue::Rewarded)
        .Field("Currency", &ClsTestImpressionRevenue::Currency);
    return true;
}();

// Six significant digits without trailing zeros: 30 gives "30" and 12.3456789 gives "12.3457".
std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

void RemotePacing::SetOverride(Override apply) { TheOverride() = std::move(apply); }

// The set is taken by value, so the override edits a copy and the asset keeps its own figures.
ClsFullscreenPacing RemotePacing::Apply(ClsFullscreenPacing pacing) {
    if (TheOverride()) TheOverride()(pacing);
    return pacing;
}

// The result points into the set passed in, so that set must outlive it; do not keep a pointer
// taken from a temporary.
const ClsPacing* PacingOf(const ClsFullscreenPacing& pacing, const std::string& type) {
    if (type == "Interstitial") return &pacing.Interstitial;
    if (type == "InterstitialSplash") return &pacing.InterstitialSplash;
    if (type == "Rewarded") return &pacing.Rewarded;
    return nullptr;
}

PacingRefusal FullscreenPacingState::Check(const std::string& type, const ClsPacing& pacing, double now) const {
    const auto it = shows_.find(type);
    if (it == shows_.end()) return PacingRefusal::None;
    // The cap is tested before the gap, so a type held back by both reports the cap, which no
    // waiting lifts.
    if (pacing.MaxShowsPerSession > 0 && it->second.count >= pacing.MaxShowsPerSession)
        return PacingRefusal::SessionCapReached;
    if (CooldownLeft(type, pacing, now) > 0) return PacingRefusal::TooSoon;
    return PacingRefusal::None;
}

void FullscreenPacingState::Started(const std::string& type, double now) {
    // The first show of a type creates its record here, with a count of 0.
    Shows& shows = shows_[type];
    shows.lastStart = now;
    shows.count++;
}

float FullscreenPacingState::CooldownLeft(const std::string& type, const ClsPacing& pacing, double now) const {
    const auto it = shows_.find(type);
    if (it == shows_.end() || pacing.MinSecondsBetweenShows <= 0) return 0;
    // With a last start at 100, a gap of 30 and now at 110, 20 seconds are left; from 130 on the
    // result is 0.
    const double left = it->second.lastStart + static_cast<double>(pacing.MinSecondsBetweenShows) - now;
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

int32_t FullscreenPacingState::ShowsThisSession(const std::string& type) const {
    const auto it = shows_.find(type);
    return it == shows_.end() ? 0 : it->second.count;
}

std::string FullscreenPacingState::RefusalText(PacingRefusal refusal, const std::string& type, const ClsPacing& pacing,
                                               float cooldownLeft) {
    switch (refusal) {
        case PacingRefusal::TooSoon:
            return type + " refused by pacing: " + Figure(cooldownLeft) + " s left of the " +
                   Figure(pacing.MinSecondsBetweenShows) + " s between shows.";
        case PacingRefusal::SessionCapReached:
            return type + " refused by pacing: the session's cap of " + std::to_string(pacing.MaxShowsPerSession) +
                   " shows is reached.";
        case PacingRefusal::None: break;
    }
    return "";
}

}  // namespace VeltoAdScripts
