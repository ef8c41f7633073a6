#include "app/HudPainter.h"

#include <imgui.h>

#include "app/FontSet.h"
#include "app/GameHost.h"

namespace app {

void HudPainter::Paint(ImDrawList& /*list*/, const GameHost& /*game*/, const FontSet& /*fonts*/,
                       const Letterbox& /*box*/) {}

}  // namespace app
