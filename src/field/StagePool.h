#pragma once

#include <array>

#include "platform/core/Component.h"

class PlanetGroup;

// Template layouts of a group. Entry 0 gives every refilled group the placement of its ten slots.
class StagePool : public platform::Component {
public:
    std::array<PlanetGroup*, 3> planetGroups{};
};
