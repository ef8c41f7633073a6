#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/core/Distributions.h"

namespace {

// The written-out mappings must draw what the desktop library draws, value for value and call for
// call (the engines stay in step only if each draw takes as many of their numbers), or a seed
// would play another game in the browser.
template <class Engine>
void ExpectSameDraws(uint64_t seed, bool wideRanges) {
    Engine library(static_cast<typename Engine::result_type>(seed));
    Engine ours(static_cast<typename Engine::result_type>(seed));
    const uint64_t ranges[] = {0,
                               1,
                               2,
                               9,
                               1000,
                               1u << 24,
                               123456789,
                               UINT32_MAX - 1,
                               UINT32_MAX,
                               uint64_t{1} << 32,
                               (uint64_t{1} << 40) + 7,
                               UINT64_MAX - 1};
    for (int round = 0; round < 500; ++round) {
        for (const uint64_t range : ranges) {
            if (!wideRanges && range > UINT32_MAX) continue;
            const uint64_t lo = round % 2 ? 5 : 0;
            if (lo + range < lo) continue;
            ASSERT_EQ(std::uniform_int_distribution<uint64_t>(lo, lo + range)(library),
                      platform::portable::UniformUint(ours, lo, lo + range))
                << "range " << range << ", round " << round;
        }
        for (const auto& [a, b] :
             {std::pair{0.0f, 1.0f}, std::pair{-120.0f, 120.0f}, std::pair{12.0f, 30.0f}}) {
            ASSERT_EQ(std::uniform_real_distribution<float>(a, b)(library),
                      platform::portable::UniformFloat(ours, a, b))
                << "[" << a << ", " << b << "), round " << round;
        }
    }
}

TEST(Distributions, DrawWhatTheDesktopLibraryDraws) {
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the reference is libstdc++'s distributions";
#endif
    ExpectSameDraws<std::mt19937_64>(123, true);
    ExpectSameDraws<std::mt19937>(77, false);
}

}  // namespace
