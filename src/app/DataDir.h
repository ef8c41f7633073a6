#pragma once

#include <string>

namespace app {

// The directory that holds the saves: `override` when given, else $XDG_DATA_HOME/starvane, else
// ~/.local/share/starvane. Created (with its missing parents) readable by the owner only; an existing
// directory is tightened to owner-only. Returns an empty string, after a log line, when it cannot be made.
std::string PrepareDataDir(const std::string& override);

}  // namespace app
