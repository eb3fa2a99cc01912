/*
 * Forwards each static call to the AdService of the current engine and keeps no state of its own.
 * Outcomes of initialisation, loads and shows come back through the listeners, which are passed on
 * unchanged.
 */
#include "engine/advertising/Advertisement.h"

#include "engine/advertising/AdService.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
// Looked up anew on each call instead of being cached, so a call reaches the engine that is
// current at that moment.
AdService& Service() { return Engine::Current().GetSystem<AdService>(); }
}  // namespace

bool Advertisement::IsSupported() { return Service().IsSupported(); }
bool Advertisement::IsInitialized() { return Service().IsInitialized(); }

void Advertisement::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) {
    Service().Initialize(gameId, testMode, listener);
}

void Advertisement::Load(const std::string& placementId, AdLoadListener* listener) { Service().Load(placementId, listener); }

void Advertisement::Show(const std::string& placementId, AdShowListener* listener) { Service().Show(placementId, listener); }

void Advertisement::Banner::SetPosition(BannerPosition position) { Service().SetBannerPosition(position); }
void Advertisement::Banner::Show(const std::string& placementId) { Service().ShowBanner(placementId); }
void Advertisement::Banner::Hide(bool destroy) { Service().HideBanner(destroy); }

}  // namespace engine
