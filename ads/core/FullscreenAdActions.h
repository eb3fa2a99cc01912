#pragma once

#include <cstdint>

// What a full-screen ad component does.
enum class FullscreenAdActions : int32_t { None = 0, Load = 1, Show = 2 };
constexpr FullscreenAdActions LastEnumValue(FullscreenAdActions) { return FullscreenAdActions::Show; }
