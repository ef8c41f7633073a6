#pragma once

#include "app/Letterbox.h"

struct ImDrawList;

namespace app {

class FontSet;
class GameHost;

// Draws the interface from the widgets' state with ImGui's draw lists: positions and sizes come from
// the 1080 x 1920 canvas, mapped through the letterbox.
class HudPainter {
public:
    void Paint(ImDrawList& list, const GameHost& game, const FontSet& fonts, const Letterbox& box);
};

}  // namespace app
