#pragma once

#include <vector>

#include "platform/core/Component.h"

class PlanetStatus;

// A target slot: its targets are the PlanetStatus components on the slot's object and below it.
class Planet : public platform::Component {
public:
    // Re-initialises every target of the slot that is active now, for set number `count`.
    void planetRemake(int count, bool goldFlg);
    // Makes room in planetRenderer for every target below the slot, active or not, so a remake
    // during a play never grows it. For the scene build, once the targets are in place.
    void ReserveTargets();

    std::vector<PlanetStatus*> planetRenderer;  // the targets found at the last remake
};
