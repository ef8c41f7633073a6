#pragma once

#include "app/RenderFrame.h"

namespace app {

class GameHost;

// Reads the game's state (never changing it) into a RenderFrame: the sky material's properties, the
// camera rig's active set-up, every visible target, the beam, effects and the player model.
class SceneView {
public:
    void Gather(const GameHost& game, RenderFrame& out);
};

}  // namespace app
