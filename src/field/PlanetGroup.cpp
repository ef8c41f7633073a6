/*
 * Deals out the gold order of a group's slots and switches its cave decorations. The shuffle fills
 * GoldMeteorite with a permutation that GetGoldMeteoriteFlg then reads by slot number.
 */
#include "field/PlanetGroup.h"

#include <chrono>
#include <random>
#include <utility>

#include "field/FlightControl.h"
#include "field/Planet.h"
#include "platform/core/Clock.h"
#include "platform/core/Distributions.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

void PlanetGroup::RandomMeteoriteShuffle() {
    // A generator per shuffle, as the phone seeds one from the clock each time; here the seed comes
    // from the general source so a run with the same seed repeats.
    uint64_t seed = 0;
    if (platform::Random* random = services().random) {
        seed = random->NextSeed();
    } else if (platform::Clock* clock = services().clock) {
        seed = static_cast<uint64_t>(clock->UtcNow().time_since_epoch().count());
    }
    std::mt19937_64 generator(seed);
    for (size_t i = 0; i < GoldMeteorite.size(); ++i) GoldMeteorite[i] = static_cast<int32_t>(i);
    // A Fisher-Yates shuffle from the back: with 9 entries n runs from 8 down to 1. The test comes
    // before the decrement, so an empty list never enters the body.
    for (size_t n = GoldMeteorite.size(); n-- > 1;) {
        std::swap(GoldMeteorite[n],
                  GoldMeteorite[static_cast<size_t>(platform::UniformUint(generator, 0, n))]);
    }
}

int PlanetGroup::GetGoldMeteoriteFlg(int num) const {
    if (num < 0 || static_cast<size_t>(num) >= GoldMeteorite.size()) return kNotGold;
    return GoldMeteorite[static_cast<size_t>(num)];
}

void PlanetGroup::ActiveCave(int no) {
    // Without a running play the cave is made as for set 1.
    const int count = FlightControl::current ? FlightControl::current->planetCreateCount : 1;
    for (size_t i = 0; i < CaveGroup.size(); ++i) {
        Planet* cave = CaveGroup[i];
        if (!cave) continue;
        if (static_cast<int>(i) == no) {
            // Activated before the remake, because planetRemake gathers only targets that are
            // active at that moment.
            cave->gameObject().SetActive(true);
            cave->planetRemake(count, false);
        } else {
            cave->gameObject().SetActive(false);
        }
    }
}
