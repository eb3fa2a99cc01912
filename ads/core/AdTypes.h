#pragma once

#include <cstdint>

// The ad type a scene ad component asks for.
enum class AdTypes : int32_t {
    None = 0,
    Banner = 1,
    Interstitial = 2,
    InterstitialSplash = 3,
    Rewarded = 4,
    AppOpen = 5,
    Native = 6
};
constexpr AdTypes LastEnumValue(AdTypes) { return AdTypes::Native; }
