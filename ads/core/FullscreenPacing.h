#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace VeltoAdScripts {

// How often one full-screen ad type may be shown: a minimum time between the starts of two of its
// shows, and a cap on its shows in one session (one run of the game). 0 switches either off.
class ClsPacing {
public:
    using IsDesignerRecord = void;

    float MinSecondsBetweenShows = 0;  // seconds of real time, from one show's start to the next
    int32_t MaxShowsPerSession = 0;
};

// The pacing of each full-screen type (the ads settings asset's FullscreenPacing), and the
// test-mode revenue each started show reports with its impression event.
class ClsFullscreenPacing {
public:
    using IsDesignerRecord = void;

    ClsPacing Interstitial;
    ClsPacing InterstitialSplash;
    ClsPacing Rewarded;
};

class ClsTestImpressionRevenue {
public:
    using IsDesignerRecord = void;

    // What one started show is worth in test mode, in the currency below.
    float Interstitial = 0.01f;
    float InterstitialSplash = 0.01f;
    float Rewarded = 0.02f;
    std::string Currency = "USD";
};

// A remote override of the asset's pacing, field by field: the remote-configuration record
// (analytics) registers one at start; none without it. It may change any field of what it is given.
class RemotePacing {
public:
    using Override = std::function<void(ClsFullscreenPacing&)>;
    static void SetOverride(Override apply);
    // The asset's pacing with the override applied.
    static ClsFullscreenPacing Apply(ClsFullscreenPacing pacing);
};

// Why pacing refuses a show: too soon after the type's last show, or the session's cap reached.
enum class PacingRefusal { None, TooSoon, SessionCapReached };

// What pacing keeps of the shows of a session: per type, the real time its last show started and
// how many started. The ads manager holds one for its lifetime (the session). Main thread.
class FullscreenPacingState {
public:
    // type names a full-screen type ("Interstitial", "InterstitialSplash", "Rewarded").
    PacingRefusal Check(const std::string& type, const ClsPacing& pacing, double now) const;
    void Started(const std::string& type, double now);
    // Seconds of real time before the type's next show may start; 0 when it may now.
    float CooldownLeft(const std::string& type, const ClsPacing& pacing, double now) const;
    int32_t ShowsThisSession(const std::string& type) const;
    // The trace of a refusal: why, with the figures.
    static std::string RefusalText(PacingRefusal refusal, const std::string& type, const ClsPacing& pacing,
                                   float cooldownLeft);

private:
    struct Shows {
        double lastStart = 0;
        int32_t count = 0;
    };
    std::map<std::string, Shows> shows_;
};

// The pacing of a full-screen type within the set; none for another type name.
const ClsPacing* PacingOf(const ClsFullscreenPacing& pacing, const std::string& type);

}  // namespace VeltoAdScripts
