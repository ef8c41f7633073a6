#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace platform {
class SceneObject;
}

// Decorative background planets, one shown at a time; every activation shows the next in turn.
class BackPlanetActivate : public platform::Component {
public:
    void ActivePlanet();

    std::vector<platform::SceneObject*> backPlanets;

    void OnEnable() override { ActivePlanet(); }
};
