#pragma once

#include "devtools/ScriptedTour.h"

class PauseMenu;

namespace devtools {

// The desktop's own screens over a returning player's play: the title with the game's name, the HUD
// with the play's score marker passing BEST, the pause menu and its controls help.
class DesktopTour : public ScriptedTour {
public:
    explicit DesktopTour(PauseMenu& menu);
};

}  // namespace devtools
