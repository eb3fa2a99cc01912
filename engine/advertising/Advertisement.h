#pragma once

#include <string>

#include "engine/advertising/AdListeners.h"
#include "engine/advertising/BannerPosition.h"

namespace engine {

// The advertising SDK of the Unity network, as the components call it; backed by the current
// engine's AdService (see there for timing, threads and outcomes). Main thread only.
class Advertisement {
public:
    Advertisement() = delete;

    // Whether the running platform can show ads.
    static bool IsSupported();
    static bool IsInitialized();
    // Answers once through the listener: complete, or failed with an error kind and a message.
    static void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener);
    // Answers once: loaded, or failed to load.
    static void Load(const std::string& placementId, AdLoadListener* listener);
    // Shows a loaded placement: start, clicks, complete; or only a failure.
    static void Show(const std::string& placementId, AdShowListener* listener);

    class Banner {
    public:
        Banner() = delete;
        static void SetPosition(BannerPosition position);
        static void Show(const std::string& placementId);
        static void Hide(bool destroy = false);
    };
};

}  // namespace engine
