// Pacing and caps of full-screen shows, and the impression each started show raises.

#include "ads/core/AdImpression.h"
#include "ads/core/AdsManager.h"
#include "ads/core/SO_AdsManager.h"
#include "engine/core/Engine.h"

namespace VeltoAdScripts {

namespace {

// Both the checks and the start marks take their time from here, so a cooldown is a difference
// between two readings of one clock.
double Now() { return engine::Engine::Current().RealTime(); }

float RevenueOf(const ClsTestImpressionRevenue& revenue, FullscreenKind kind) {
    switch (kind) {
        case FullscreenKind::Interstitial: return revenue.Interstitial;
        case FullscreenKind::InterstitialSplash: return revenue.InterstitialSplash;
        case FullscreenKind::Rewarded: return revenue.Rewarded;
    }
    // A kind outside the three above reports zero revenue.
    return 0;
}

}  // namespace

// Without the rules asset, or without a pacing entry for the kind, the answer is an empty string:
// missing settings do not hold a show back.
std::string AdsManager::PacingRefusalNow(FullscreenKind kind) const {
    const SO_AdsManager* rules = SO_AdsManager::Instance();
    if (!rules) return "";
    // Keep this a named local: typePacing is taken from it and is still read in the return
    // statement.
    const ClsFullscreenPacing pacing = rules->Pacing();
    const ClsPacing* typePacing = PacingOf(pacing, NameOf(kind));
    if (!typePacing) return "";
    // One reading serves both the check and the remaining cooldown, so the text matches the
    // refusal it explains.
    const double now = Now();
    const PacingRefusal refusal = _pacing.Check(NameOf(kind), *typePacing, now);
    return FullscreenPacingState::RefusalText(refusal, NameOf(kind), *typePacing,
                                              _pacing.CooldownLeft(NameOf(kind), *typePacing, now));
}

// 0 is also the answer when the asset or the kind's entry is missing.
float AdsManager::PacingCooldownLeft(FullscreenKind kind) const {
    const SO_AdsManager* rules = SO_AdsManager::Instance();
    if (!rules) return 0;
    const ClsFullscreenPacing pacing = rules->Pacing();
    const ClsPacing* typePacing = PacingOf(pacing, NameOf(kind));
    return typePacing ? _pacing.CooldownLeft(NameOf(kind), *typePacing, Now()) : 0;
}

void AdsManager::ShowStarted(const FullscreenShow& show) {
    // The start is recorded before the impression is raised, so a listener that asks about pacing
    // finds this show counted.
    _pacing.Started(NameOf(show.Kind()), Now());
    const SO_AdsManager* rules = SO_AdsManager::Instance();
    // Without the asset the impression is still raised, with default revenue and currency.
    const ClsTestImpressionRevenue revenue = rules ? rules->TestImpressionRevenue : ClsTestImpressionRevenue();
    AdImpressions::Raise({"Unity", NameOf(show.Kind()), show.PlacementId(), RevenueOf(revenue, show.Kind()),
                          revenue.Currency});
}

}  // namespace VeltoAdScripts
