#pragma once

#include <cstdint>

// The coin sums of the lucky box and the chest room: how a price becomes a prize.
namespace RewardCoins {

// Keeps the first digit of a two- or three-digit amount and the first two digits of a longer one
// (57 -> 50, 5,678 -> 5,600); amounts below 10, negative ones included, stay as they are. The
// divisor is an exact power of ten, so a long amount keeps its digits and no amount overflows.
int64_t Round(int64_t coins);

// Toward zero, as a cast would, but a sum beyond the 64-bit range stops at its end instead of
// being undefined; not-a-number reads as 0.
int64_t Truncate(double coins);
int64_t Truncate(float coins);

}  // namespace RewardCoins
