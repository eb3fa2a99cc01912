#pragma once

#include <cstdint>

namespace coins {

// A coin balance plus an amount (a prize, a reward; negative for a purchase), held at the ends of
// the 32-bit range the preference store keeps instead of wrapping round.
inline int Add(int balance, int amount) {
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int>(sum);
}

}  // namespace coins
