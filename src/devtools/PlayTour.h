#pragma once

#include "devtools/ScriptedTour.h"

namespace platform {
class Scene;
}
class DesktopCommonPlugin;

namespace devtools {

// The screenshot tour of a play as the bot plays it: each picture is taken the first time the game
// shows what it is meant to show (held for a few frames, so fades have settled). The new player's
// tour follows the guided first play; the seasoned player's one flies a strong shot through boss
// planets, asks for the result's triple-coins video and shoots the advertisement overlay.
class PlayTour : public ScriptedTour {
public:
    enum class Player { New, Seasoned };

    PlayTour(Player player, const platform::Scene& scene, const DesktopCommonPlugin* plugin);
};

}  // namespace devtools
