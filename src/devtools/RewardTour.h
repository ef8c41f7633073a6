#pragma once

#include "devtools/ScriptedTour.h"

namespace devtools {

// A scripted visit of the reward windows for screenshots: the lucky box closed, shaking and open
// with each kind of prize, a key flying to the HUD, the chest-room entry window and the room before
// and after chests are opened. Each step acts on the running game and then waits; a step with a
// name is photographed when its wait is over.
class RewardTour : public ScriptedTour {
public:
    RewardTour();
};

}  // namespace devtools
