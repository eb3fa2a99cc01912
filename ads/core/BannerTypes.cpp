/*
 * Gives a banner type its enumerator's name through a switch, with the number as the fallback.
 */
#include "ads/core/BannerTypes.h"

std::string NameOf(BannerTypes value) {
    switch (value) {
        case BannerTypes::None: return "None";
        case BannerTypes::Adaptive: return "Adaptive";
        case BannerTypes::Smart: return "Smart";
        case BannerTypes::Standard: return "Standard";
        case BannerTypes::Large: return "Large";
        case BannerTypes::IabMediumRectangle: return "IabMediumRectangle";
        case BannerTypes::IabFullSizeForTablets: return "IabFullSizeForTablets";
        case BannerTypes::IabLeaderboardForTablets: return "IabLeaderboardForTablets";
        case BannerTypes::CustomSize: return "CustomSize";
    }
    // The switch has no match for a value such as 12 cast to the type, which gives "12".
    return std::to_string(static_cast<int32_t>(value));
}
