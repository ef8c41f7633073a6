#pragma once

#include <string>

namespace app {

// The directory that holds the saves: `override` when given, else $XDG_DATA_HOME/starvane, else
// ~/.local/share/starvane. Created (with its missing parents) readable by the owner only; an existing
// directory the player may write is tightened to owner-only, one kept read-only is left as it is.
// Returns an empty string, after a log line, when it cannot be made.
std::string PrepareDataDir(const std::string& override);

// The folder of the game's data: `override` when given, else $STARVANE_ASSET_DIR, else an "assets"
// folder beside the program (or in ../share/starvane from it), else the source tree it was built
// from. Only the first two are taken as they stand; the others must hold the item sheets.
std::string FindAssetRoot(const std::string& override);

}  // namespace app
