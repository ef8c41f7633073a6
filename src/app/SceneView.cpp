/*
 * Clears the frame, then stamps it with the game's elapsed seconds.
 */
#include "app/SceneView.h"

#include "app/GameHost.h"

namespace app {

void SceneView::Gather(const GameHost& game, RenderFrame& out) {
    out.Clear();
    out.time = static_cast<float>(game.elapsed());
}

}  // namespace app
