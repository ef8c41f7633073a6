#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class Planet;
class SetSelectPlanet;

// One group of ten target slots in track order, with its set end and its cave decorations.
class PlanetGroup : public platform::Component {
public:
    PlanetGroup() : GoldMeteorite(9, 0) {}

    // A fresh permutation of 0..length-1 in GoldMeteorite, from a generator of its own.
    void RandomMeteoriteShuffle();
    // GoldMeteorite[num]; a slot past the list is never gold-active.
    int GetGoldMeteoriteFlg(int num) const;
    // Shows cave `no` (remade for the current set number) and hides the others; -1 shows none.
    void ActiveCave(int no);

    std::vector<Planet*> planets;  // the slots in track order; the track uses the first 10
    std::vector<int32_t> GoldMeteorite;
    ::SetSelectPlanet* SetSelectPlanet = nullptr;
    std::vector<Planet*> CaveGroup;

    static constexpr int kNotGold = 1 << 30;
};
