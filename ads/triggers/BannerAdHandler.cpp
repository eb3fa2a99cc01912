/*
 * Turns a trigger into one banner request to the ads manager, chosen by BannerAction, and
 * registers the component's fields with the engine. AdTrigger calls Action() under its guard, so
 * an exception from the manager lookup is handled there.
 */
#include "ads/triggers/BannerAdHandler.h"

#include "ads/core/AdFieldRanges.h"
#include "ads/core/AdsManager.h"
#include "engine/data/Register.h"

namespace VeltoAdScripts {

void BannerAdHandler::Action() {
    // Raised before the manager is looked up, so wired listeners run even when Manager() throws,
    // and also for the action None.
    RaiseIfWired(EventFunctions);
    AdsManager& manager = Manager();
    switch (BannerAction) {
        case BannerActions::Show:
            manager.FncShowBanner(IncludedAdNetworks, BannerType, BannerWidth, BannerHeight, BannerPosition,
                                  BannerPositionX, BannerPositionY);
            break;
        case BannerActions::Load:
            manager.FncLoadBanner(IncludedAdNetworks, BannerType, BannerWidth, BannerHeight, BannerPosition,
                                  BannerPositionX, BannerPositionY);
            break;
        case BannerActions::Hide: manager.FncHideBanner(); break;
        case BannerActions::Destroy: manager.FncDestroyBanner(); break;
        case BannerActions::None: break;
    }
}

const bool BannerAdHandler::registered_ = [] {
    auto b = engine::RegisterComponent<BannerAdHandler>("VeltoAdScripts.BannerAdHandler");
    RegisterAdFields(b);
    // Range applies to the field named just before it, so it must stay directly after Attempts.
    // The quoted names are independent of the C++ members: renaming a member does not change its
    // registered name.
    b.Field("BannerAction", &BannerAdHandler::BannerAction)
        .Field("BannerType", &BannerAdHandler::BannerType)
        .Field("BannerWidth", &BannerAdHandler::BannerWidth)
        .Field("BannerHeight", &BannerAdHandler::BannerHeight)
        .Field("CustomBannerSize", &BannerAdHandler::CustomBannerSize)
        .Field("BannerPosition", &BannerAdHandler::BannerPosition)
        .Field("BannerPositionX", &BannerAdHandler::BannerPositionX)
        .Field("BannerPositionY", &BannerAdHandler::BannerPositionY)
        .Field("Attempts", &BannerAdHandler::Attempts)
        .Range(kAttemptsRange)
        .Field("EventFunctions", &BannerAdHandler::EventFunctions);
    return true;
}();

}  // namespace VeltoAdScripts
