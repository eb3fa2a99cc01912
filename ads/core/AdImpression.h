#pragma once

#include <functional>
#include <string>

namespace VeltoAdScripts {

// One started show of an ad, as an analytics impression: the network that served it, the ad type,
// the placement, and what it is worth (the test-mode value from the ads settings asset).
struct AdImpression {
    std::string network;    // "Unity"
    std::string adType;     // "Interstitial", "InterstitialSplash", "Rewarded"
    std::string placement;  // "Rewarded_Android"
    double value = 0;
    std::string currency;   // "USD"
};

// Where impressions go: the analytics layer registers its listener when the program starts (the
// analytics manager's event log); without it they go nowhere. Main thread.
class AdImpressions {
public:
    using Listener = std::function<void(const AdImpression&)>;
    static void SetListener(Listener listener);
    static void Raise(const AdImpression& impression);
};

}  // namespace VeltoAdScripts
