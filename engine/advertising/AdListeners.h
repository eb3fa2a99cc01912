#pragma once

#include <string>

#include "engine/advertising/AdErrors.h"

namespace engine {

// The listeners the advertising service calls back. A listener that is also an engine object
// (a component) is not called once it has been destroyed; any other listener must outlive the
// calls it asked for. Calls arrive on the main thread at the start of a frame, or on a worker
// thread when the service is set to deliver there (AdServiceSettings::callbackThread).

class AdInitializationListener {
public:
    virtual ~AdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener {
public:
    virtual ~AdLoadListener() = default;
    virtual void OnUnityAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnUnityAdsFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) = 0;
};

// A show calls OnUnityAdsShowStart, any clicks, then OnUnityAdsShowComplete; or, when the ad
// cannot be shown, only OnUnityAdsShowFailure.
class AdShowListener {
public:
    virtual ~AdShowListener() = default;
    virtual void OnUnityAdsShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
    virtual void OnUnityAdsShowStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowClick(const std::string& placementId) = 0;
    virtual void OnUnityAdsShowComplete(const std::string& placementId, AdShowCompletionState state) = 0;
};

}  // namespace engine
