#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace platform {

// The game's random draws with the same values on every build. How std::uniform_int_distribution
// and std::uniform_real_distribution turn an engine's numbers into a range is left to each standard
// library, and the browser build's (libc++) differs from the desktop's (libstdc++): the same seed
// would play another game there. These are the desktop library's mappings written out, so a seed
// plays the same plays everywhere; on the desktop library they are the library's own calls, and
// tests/platform check the two agree.
namespace portable {

// A value in [0, range) from an engine giving exactly `Bits` bits a call (32 or 64), Lemire's
// multiply-and-shift with the rejection that makes it unbiased.
template <class Wide, class Narrow, class Engine>
Narrow MultiplyShift(Engine& g, Narrow range) {
    Wide product = static_cast<Wide>(static_cast<Narrow>(g() - Engine::min())) * static_cast<Wide>(range);
    Narrow low = static_cast<Narrow>(product);
    if (low < range) {
        const Narrow threshold = static_cast<Narrow>(-range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(static_cast<Narrow>(g() - Engine::min())) * static_cast<Wide>(range);
            low = static_cast<Narrow>(product);
        }
    }
    return static_cast<Narrow>(product >> std::numeric_limits<Narrow>::digits);
}

// [lo, hi], both ends included.
template <class Engine>
uint64_t UniformUint(Engine& g, uint64_t lo, uint64_t hi) {
    constexpr uint64_t engineRange = static_cast<uint64_t>(Engine::max() - Engine::min());
    const uint64_t range = hi - lo;
    if (engineRange == range) return static_cast<uint64_t>(g() - Engine::min()) + lo;
    static_assert(engineRange == UINT32_MAX || engineRange == UINT64_MAX, "an engine of 32 or 64 bits");
    if constexpr (engineRange == UINT64_MAX) {
        return MultiplyShift<unsigned __int128, uint64_t>(g, range + 1) + lo;
    } else {
        // Wider than the engine's 32 bits: not a draw the game makes.
        if (range > UINT32_MAX) return std::uniform_int_distribution<uint64_t>(lo, hi)(g);
        return MultiplyShift<uint64_t, uint32_t>(g, static_cast<uint32_t>(range + 1)) + lo;
    }
}

// [0, 1) with a float's precision from one call of a 32- or 64-bit engine, then [a, b).
template <class Engine>
float UniformFloat(Engine& g, float a, float b) {
    constexpr long double engineRange =
        static_cast<long double>(Engine::max()) - static_cast<long double>(Engine::min()) + 1.0L;
    const float sum = static_cast<float>(g() - Engine::min());
    const float scale = static_cast<float>(1.0f * engineRange);
    float unit = sum / scale;
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (b - a) + a;
}

}  // namespace portable

template <class Engine>
uint64_t UniformUint(Engine& g, uint64_t lo, uint64_t hi) {
#ifdef __GLIBCXX__
    return std::uniform_int_distribution<uint64_t>(lo, hi)(g);
#else
    return portable::UniformUint(g, lo, hi);
#endif
}

template <class Engine>
float UniformFloat(Engine& g, float a, float b) {
#ifdef __GLIBCXX__
    return std::uniform_real_distribution<float>(a, b)(g);
#else
    return portable::UniformFloat(g, a, b);
#endif
}

}  // namespace platform
