#pragma once

#include <cstdint>

// An ad network, in the lists that ad requests carry. Only Unity has a working adapter.
enum class AdNetworks : int32_t { None = 0, Admob = 1, Unity = 2 };
// The last value a scene or asset file may give (from 0).
constexpr AdNetworks LastEnumValue(AdNetworks) { return AdNetworks::Unity; }
