#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/advertising/AdService.h"

namespace VeltoAdScripts {

// One read-only look at the ad framework as it stands: the ads manager's state and the test-mode
// ad and consent services' (an "ad inspector"). Taking it creates nothing, starts nothing and
// writes no log line. Times are seconds; "real" ones go on while the game is paused.
struct AdInspectorSnapshot {
    struct Network {
        std::string name;         // "Admob", "Unity"
        bool included = false;    // in the ads manager's IncludedAdNetworks
        // "initialised", "initialising", "failed: ERROR", "not started", or "no adapter" (AdMob)
        std::string state;
    };
    struct Consent {
        std::string status;  // "unknown", "required", "not required", "obtained"
        bool canRequestAds = false;
        bool privacyOptionsRequired = false;
    };
    // The last load or show of a placement as the service saw it.
    struct Outcome {
        bool asked = false;
        bool answered = false;         // false while awaited
        std::string outcome;           // "FILLED", "NO_FILL", "COMPLETED", "SKIPPED", ...
        double latencySeconds = -1;    // real seconds from the ask to the answer; -1 while none
        double secondsAgo = -1;        // real seconds since the ask; -1 without one
    };
    struct AdType {
        std::string type;          // "Banner", "Interstitial", "InterstitialSplash", "Rewarded", "AppOpen"
        std::string placement;     // empty when the type has none
        bool loading = false;      // the manager waits for a load of it
        bool ready = false;        // the manager holds one ready to show (banner: on screen)
        bool loadedInService = false;  // the service holds the placement loaded
        bool pendingRequest = false;   // a show asked for while none was ready, replayed on load
        Outcome lastLoad;
        Outcome lastShow;
        bool allowed = false;      // what the permission rules (and, for a show, pacing) decide now
        std::string refusal;       // why not, the rules' or pacing's trace text; empty when allowed
        float cooldownLeft = 0;    // seconds of real time before a show of this type may start again
        int showsThisSession = 0;  // shows of this type started in this session (the cap counts them)
    };
    struct SceneChange {
        bool armed = false;
        int targetSceneId = 0;
        float adReloadDelay = 0;  // seconds of game time between the retries
        int attemptsLeft = 0;
    };

    uint64_t frame = 0;
    double realTime = 0;
    float timeScale = 1;
    bool managerPresent = false;
    bool adsOn = false;  // the master and the remote switch
    std::vector<Network> networks;
    Consent consent;
    std::vector<AdType> adTypes;
    bool fullscreenShowing = false;  // a full-screen ad on screen (the service)
    std::string fullscreenPlacement;
    bool loadingOverlayOn = false;
    bool fullpageAdCalledRecently = false;  // within 10 s of game time of a handler's request
    bool bannerShowing = false;
    std::string bannerPlacement;
    std::string bannerPosition;  // where the SDK anchors it: "TOP_CENTER", "BOTTOM_CENTER", ...
    // The position the latest banner request named ("Top", "Bottom", ...; "None" before one): what
    // the banner-affected panels are told. The banner's place is the network settings' anchor.
    std::string bannerRequestedPosition;
    SceneChange sceneChange;
    // The last AdService::kEventCapacity requests and callbacks, oldest first.
    std::vector<engine::AdService::Event> events;
};

// Takes the snapshot (main thread) and writes it as JSON: the runner's --inspect file and the
// players' overlay read the same data.
class AdInspector {
public:
    static AdInspectorSnapshot Take();
    static nlohmann::json ToJson(const AdInspectorSnapshot& snapshot);
};

}  // namespace VeltoAdScripts
