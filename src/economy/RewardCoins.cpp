/*
 * Rounds coin amounts down to one or two leading digits by subtracting the remainder of a power of
 * ten, and turns floating-point sums into 64-bit integers by saturating at the ends.
 */
#include "economy/RewardCoins.h"

#include <cmath>
#include <limits>

namespace RewardCoins {

namespace {

int64_t PowerOfTen(int exponent) {
    int64_t p = 1;
    for (int i = 0; i < exponent; ++i) p *= 10;
    return p;
}

int Digits(int64_t v) {
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

}  // namespace

int64_t Round(int64_t coins) {
    if (coins < 10) return coins;
    const int d = Digits(coins);
    // 999 has three digits, so q is 100 and 900 remains; 1,234 has four, so q is again 100 and
    // 1,200 remains.
    const int64_t q = PowerOfTen(d <= 3 ? d - 1 : d - 2);
    return coins - coins % q;
}

int64_t Truncate(double coins) {
    if (std::isnan(coins)) return 0;
    // 2^63 is exactly representable; everything at or past it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (coins >= kLimit) return std::numeric_limits<int64_t>::max();
    if (coins <= -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(coins);
}

int64_t Truncate(float coins) {
    return Truncate(static_cast<double>(coins));
}

}  // namespace RewardCoins
