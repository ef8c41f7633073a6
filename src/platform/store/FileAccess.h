#pragma once

#include <string>

namespace platform {

// Whether this process should write `path` (a file, or a folder to make files in): the system
// allows it and its modes give someone the right to write. The second half is for root, whom the
// system never refuses: a save or a save folder its player made read-only stays read-only for
// every run of the game. False for a path that does not exist.
bool MayWrite(const std::string& path);

}  // namespace platform
