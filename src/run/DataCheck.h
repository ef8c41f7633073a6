#pragma once

#include <optional>
#include <string>

#include "platform/assets/DataAssetLoader.h"

namespace run {

// Reads every data file the game uses under `assetRoot` (sheets, parameter assets, scene values
// and the content they name) with the game's own readers, plus the rules that tie files together,
// and returns the first file refused. The start runs this before the save is opened, so nothing
// derived from bad data can ever be stored. `replacements` is a folder of files standing in for the
// shipped ones (platform::DataAssetLoader::SetReplacements); empty: none.
std::optional<platform::DataAssetLoader::Fault> CheckData(const std::string& assetRoot,
                                                          const std::string& replacements = {});

}  // namespace run
