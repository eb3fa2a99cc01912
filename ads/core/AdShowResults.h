#pragma once

#include <cstdint>

// The outcome handed to a rewarded-ad callback.
enum class AdShowResults : int32_t { Failed = 0, Skipped = 1, Finished = 2 };
