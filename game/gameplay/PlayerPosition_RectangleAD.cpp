// The level's one request to the ad framework.

#include <optional>

#include "ads/core/AdsManager.h"
#include "engine/core/Errors.h"
#include "game/gameplay/PlayerPosition.h"

void PlayerPosition::RectangleAD() {
    VeltoAdScripts::AdsManager* manager = VeltoAdScripts::AdsManager::Instance();
    if (!manager) throw engine::MissingReferenceError("There is no ads manager for the level's banner");
    // No list of its own: the manager's IncludedAdNetworks.
    manager->FncShowBanner(std::nullopt, BannerTypes::Adaptive, 728, 90, BannerPositions::Top, 0, 0);
}
