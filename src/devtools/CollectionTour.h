#pragma once

#include "devtools/ScriptedTour.h"

namespace devtools {

// A scripted visit of the collection screen and the consent dialog for screenshots: the title with
// the collection button, the skin pages, the action pages, the level-up panel after a level gained,
// and each page of the consent dialog (the settings refused on the confirmation page). Each beat
// acts on the running game and then waits; a beat with a name is photographed when its wait is over.
class CollectionTour : public ScriptedTour {
public:
    CollectionTour();
};

}  // namespace devtools
