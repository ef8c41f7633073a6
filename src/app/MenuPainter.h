#pragma once

#include "app/Letterbox.h"

struct ImDrawList;

class PauseMenu;

namespace scene {
class UiTexts;
}

namespace app {

class FontSet;

// The desktop's own layer over the game: the small pause button, the pause menu with its controls
// help, and the game's name on the title screen, in the player's language. Drawn from the menu's
// state; changes nothing.
class MenuPainter {
public:
    void PaintPauseButton(ImDrawList& list, const Letterbox& box, bool hovered = false);
    void PaintMenu(ImDrawList& list, const PauseMenu& menu, const scene::UiTexts& texts, const FontSet& fonts,
                   const Letterbox& box);
    void PaintTitleName(ImDrawList& list, const scene::UiTexts& texts, const FontSet& fonts,
                        const Letterbox& box);
};

}  // namespace app
