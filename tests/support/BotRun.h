#pragma once

#include <cstdint>
#include <ostream>

#include "run/Headless.h"

namespace testsupport {

// The headless bot's run of `plays` plays seeded `seed` over the test's own store, its play lines
// to `out`.
inline run::HeadlessOptions BotRun(platform::PrefStore& prefs, uint32_t seed, int plays, std::ostream& out) {
    run::HeadlessOptions options;
    options.bot = true;
    options.seed = seed;
    options.plays = plays;
    options.prefs = &prefs;
    options.out = &out;
    return options;
}

}  // namespace testsupport
