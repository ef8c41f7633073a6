#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace platform {

// The game's one uniform random source. Integer ranges are half-open [min, max), float ranges
// closed [min, max]. Seedable so a run can be reproduced.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // [min, max); returns min when the range is empty.
    int Range(int min, int max);
    // [min, max]; returns min when max < min.
    float Range(float min, float max);
    // A fresh seed for a generator of its own (the gold shuffle seeds from the clock on a phone;
    // here the seed comes from this source so runs repeat).
    uint64_t NextSeed() { return engine_(); }
    // The generator's whole state as text: two sources that print the same draw the same from now on.
    std::string State() const;

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
