/*
 * Copies the ads manager's state and that of the ad and consent services into one snapshot, and
 * turns a snapshot into JSON. Take first fills what can be read without a manager (engine,
 * consent, service and network data) and returns there when none lives. With a manager it builds
 * one row per ad type and joins three sources for it: the manager's flags, the service's record of
 * the placement, and the verdict of the permission rules and pacing. ToJson reads the snapshot
 * alone, so it can run later without asking the engine again.
 */
#include "ads/core/AdInspector.h"

#include <algorithm>
#include <cmath>

#include "ads/core/AdsManager.h"
#include "engine/advertising/ConsentService.h"
#include "engine/core/Engine.h"

namespace VeltoAdScripts {

namespace {

const char* StatusText(engine::ConsentService::Status status) {
    switch (status) {
        case engine::ConsentService::Status::Required: return "required";
        case engine::ConsentService::Status::NotRequired: return "not required";
        case engine::ConsentService::Status::Obtained: return "obtained";
        case engine::ConsentService::Status::Unknown: break;
    }
    return "unknown";
}

// Times are real seconds, and a negative askedAt means never asked. An answer older than the
// latest ask belongs to an earlier one, so the new ask counts as awaited: asked at 12.0 with an
// answer at 9.5 gives answered = false, while an answer at 12.5 seen at 15.0 gives a latency of
// 0.5 and a secondsAgo of 3.0.
AdInspectorSnapshot::Outcome OutcomeOf(double askedAt, double answeredAt, const std::string& outcome, double now) {
    AdInspectorSnapshot::Outcome o;
    if (askedAt < 0) return o;
    o.asked = true;
    o.secondsAgo = now - askedAt;
    o.answered = answeredAt >= askedAt;
    if (o.answered) {
        o.outcome = outcome;
        o.latencySeconds = answeredAt - askedAt;
    }
    return o;
}

// Seconds to the millisecond, for a file a person reads.
double Ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// Null stands for never asked. While an answer is awaited the outcome and latency keys are left
// out, so the -1 placeholder of latencySeconds is not written.
nlohmann::json OutcomeJson(const AdInspectorSnapshot::Outcome& o) {
    if (!o.asked) return nullptr;
    nlohmann::json j = {{"answered", o.answered}, {"secondsAgo", Ms(o.secondsAgo)}};
    if (o.answered) {
        j["outcome"] = o.outcome;
        j["latencySeconds"] = Ms(o.latencySeconds);
    }
    return j;
}

}  // namespace

AdInspectorSnapshot AdInspector::Take() {
    engine::Engine& engine = engine::Engine::Current();
    const engine::AdService& service = engine.GetSystem<engine::AdService>();
    const engine::ConsentService& consent = engine.GetSystem<engine::ConsentService>();
    AdInspectorSnapshot s;
    s.frame = engine.FrameCount();
    s.realTime = engine.RealTime();
    s.timeScale = engine.TimeScale();

    s.consent.status = StatusText(consent.ConsentStatus());
    s.consent.canRequestAds = consent.CanRequestAds();
    s.consent.privacyOptionsRequired = consent.IsPrivacyOptionsRequired();

    const engine::AdService::FullscreenState fullscreen = service.Fullscreen();
    s.fullscreenShowing = fullscreen.showing;
    s.fullscreenPlacement = fullscreen.placementId;
    s.bannerShowing = service.Banner().showing;
    s.bannerPlacement = service.Banner().placementId;
    s.bannerPosition = std::string(engine::NameOf(service.Banner().position));
    s.events.assign(service.Events().begin(), service.Events().end());

    // Not AdsManager::Instance(): a look must not create the manager.
    const AdsManager* m = AdsManager::_instance->Get();
    s.managerPresent = m != nullptr;
    const std::string& initOutcome = service.InitializationOutcome();
    // Without a manager there is no list to look in, and both networks count as not included.
    const auto included = [m](AdNetworks network) {
        return m && std::find(m->IncludedAdNetworks.begin(), m->IncludedAdNetworks.end(), network) !=
                        m->IncludedAdNetworks.end();
    };
    std::string unityState = "not started";
    // The order decides: a completed initialisation wins over one under way, and that over a
    // recorded failure, so a retry after an error shows as initialising. The completed flag
    // belongs to the run, not to the manager, so it is read even when m is null.
    if (*AdsManager::_isUnityAdsInitialized) unityState = "initialised";
    else if (m && m->_isUnityAdsInitializing) unityState = "initialising";
    else if (!initOutcome.empty() && initOutcome != "COMPLETE") unityState = "failed: " + initOutcome;
    // Filled by position, so the values must keep the declaration order of Network's fields; name
    // and state are both strings, and swapping them would compile.
    s.networks = {{"Admob", included(AdNetworks::Admob), "no adapter"},
                  {"Unity", included(AdNetworks::Unity), unityState}};
    // Without a manager adTypes stays empty and the manager's own fields keep their defaults, so a
    // reader has to check managerPresent before taking adsOn = false for a switch turned off.
    if (!m) return s;

    s.adsOn = m->AllowAds();
    s.bannerRequestedPosition = NameOf(m->_currentBannerPosition);
    s.loadingOverlayOn = m->_isLoadingUiOn;
    s.fullpageAdCalledRecently = m->_isFullpageAdDisplayedRecently;
    s.sceneChange = {m->_isLoadSceneAfterAdDisplay, m->_targetSceneId, m->_adReloadDelay, m->_attempts};

    struct Row {
        const char* name;
        const engine::Ref<SO_AdType>& type;
        bool loading;
        bool ready;
        bool pending;
    };
    const ClsSoAdTypes& types = m->_clsSoAdTypes;
    // Both interstitial types read the same ready flag, so they report the same ready value. For
    // the banner, ready means on screen. AppOpen has no flags here and reports false.
    const Row rows[] = {
        {"Banner", types.BannerAd, m->isBannerAdLoading, service.Banner().showing, false},
        {"Interstitial", types.InterstitialAd, m->_isInterstitialAdLoading, m->isUnityInterstitialAdReady,
         static_cast<bool>(m->dlgLoadAndShowInterstitialAd)},
        {"InterstitialSplash", types.InterstitialSplashAd, m->_isInterstitialSplashAdLoading,
         m->isUnityInterstitialAdReady, static_cast<bool>(m->dlgLoadAndShowInterstitialSplashAd)},
        {"Rewarded", types.RewardedAd, m->_isRewardedAdLoading, m->isUnityRewardedAdReady,
         static_cast<bool>(m->dlgLoadAndShowRewardedAd)},
        {"AppOpen", types.AppOpenAd, false, false, false},
    };
    for (const Row& row : rows) {
        AdInspectorSnapshot::AdType t;
        t.type = row.name;
        if (const std::string* placement = m->PlacementOf(row.type)) t.placement = *placement;
        t.loading = row.loading;
        t.ready = row.ready;
        t.pendingRequest = row.pending;
        t.loadedInService = !t.placement.empty() && service.IsLoaded(t.placement);
        const auto activity = service.Activity().find(t.placement);
        if (activity != service.Activity().end()) {
            const engine::AdService::PlacementActivity& a = activity->second;
            t.lastLoad = OutcomeOf(a.loadAskedAt, a.loadAnsweredAt, a.loadOutcome, s.realTime);
            t.lastShow = OutcomeOf(a.showAskedAt, a.showEndedAt, a.showOutcome, s.realTime);
        }
        // Set before the try: when the gate throws, the type stays refused, with NoPlacement's
        // text.
        AdRefusal refusal = AdRefusal::NoPlacement;
        try {
            // CheckAdPermission and not IsAdAllowed, which logs its refusals and starts a missing
            // initialisation again; a look must do neither.
            refusal = m->CheckAdPermission(row.type);
        } catch (const std::exception&) {
            // Without the rules asset the gate throws; the look reports the type as refused.
        }
        t.allowed = refusal == AdRefusal::None;
        t.refusal = TextOf(refusal);
        // Full-screen types: pacing and the session's cap, once the rules let a show through.
        for (FullscreenKind kind : {FullscreenKind::Interstitial, FullscreenKind::InterstitialSplash,
                                    FullscreenKind::Rewarded}) {
            // Rows are matched to kinds by name, so the strings in rows must equal NameOf's.
            // Banner and AppOpen match none and keep a cooldown and a count of 0.
            if (t.type != NameOf(kind)) continue;
            t.cooldownLeft = m->PacingCooldownLeft(kind);
            t.showsThisSession = m->_pacing.ShowsThisSession(NameOf(kind));
            // Keeps the rules' reason, which pacing's text, possibly empty, would overwrite; the
            // cooldown and the count are already set by then.
            if (!t.allowed) break;
            t.refusal = m->PacingRefusalNow(kind);
            t.allowed = t.refusal.empty();
        }
        s.adTypes.push_back(std::move(t));
    }
    return s;
}

nlohmann::json AdInspector::ToJson(const AdInspectorSnapshot& s) {
    // Made an array explicitly, because a default json value is null and an empty list would then
    // be written as null instead of [].
    nlohmann::json networks = nlohmann::json::array();
    for (const auto& n : s.networks) networks.push_back({{"name", n.name}, {"included", n.included}, {"state", n.state}});
    nlohmann::json adTypes = nlohmann::json::array();
    for (const auto& t : s.adTypes) {
        adTypes.push_back({{"type", t.type},
                           {"placement", t.placement},
                           {"loading", t.loading},
                           {"ready", t.ready},
                           {"loadedInService", t.loadedInService},
                           {"pendingRequest", t.pendingRequest},
                           {"lastLoad", OutcomeJson(t.lastLoad)},
                           {"lastShow", OutcomeJson(t.lastShow)},
                           {"allowed", t.allowed},
                           {"refusal", t.refusal},
                           {"cooldownLeft", Ms(t.cooldownLeft)},
                           {"showsThisSession", t.showsThisSession}});
    }
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : s.events)
        events.push_back({{"realTime", Ms(e.realTime)},
                          {"frame", e.frame},
                          {"what", e.what},
                          {"placement", e.placementId},
                          {"outcome", e.outcome}});
    return {{"frame", s.frame},
            {"realTime", Ms(s.realTime)},
            {"timeScale", s.timeScale},
            {"managerPresent", s.managerPresent},
            {"adsOn", s.adsOn},
            {"networks", networks},
            {"consent",
             {{"status", s.consent.status},
              {"canRequestAds", s.consent.canRequestAds},
              {"privacyOptionsRequired", s.consent.privacyOptionsRequired}}},
            {"adTypes", adTypes},
            {"fullscreen", {{"showing", s.fullscreenShowing}, {"placement", s.fullscreenPlacement}}},
            {"loadingOverlayOn", s.loadingOverlayOn},
            {"fullpageAdCalledRecently", s.fullpageAdCalledRecently},
            {"banner",
             {{"showing", s.bannerShowing},
              {"placement", s.bannerPlacement},
              {"position", s.bannerPosition},
              {"requestedPosition", s.bannerRequestedPosition}}},
            {"sceneChange",
             {{"armed", s.sceneChange.armed},
              {"targetSceneId", s.sceneChange.targetSceneId},
              {"adReloadDelay", s.sceneChange.adReloadDelay},
              {"attemptsLeft", s.sceneChange.attemptsLeft}}},
            {"events", events}};
}

}  // namespace VeltoAdScripts
