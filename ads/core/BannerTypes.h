#pragma once

#include <cstdint>
#include <string>

// Carried with a banner request; only ever compared for equality.
enum class BannerTypes : int32_t {
    None = 0,
    Adaptive = 1,
    Smart = 2,
    Standard = 3,
    Large = 4,
    IabMediumRectangle = 5,
    IabFullSizeForTablets = 6,
    IabLeaderboardForTablets = 7,
    CustomSize = 8
};
// The last value a scene or asset file may give (from 0).
constexpr BannerTypes LastEnumValue(BannerTypes) { return BannerTypes::CustomSize; }

// The value's name ("Adaptive"), or its number when it has none.
std::string NameOf(BannerTypes value);
