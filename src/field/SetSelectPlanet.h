#pragma once

#include <vector>

#include "platform/core/Component.h"

class PlanetStatus;
namespace platform {
class SceneObject;
}

// How a group ends: one boss planet in a planet set, or the meteorites and the invisible marker.
class SetSelectPlanet : public platform::Component {
public:
    // `no`: planet sets so far in the play; `dummy`: the sheet row's planet flag (true: a boss planet).
    void SetPlanet(int no, bool dummy);

    std::vector<PlanetStatus*> PlanetList;  // the boss planets; the rotation uses up to 16
    PlanetStatus* DummyPlanet = nullptr;
    platform::SceneObject* Meteorites = nullptr;

    static constexpr int kPlanetRotation = 16;
};
