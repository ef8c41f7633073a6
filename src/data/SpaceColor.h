#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace platform {
class DataAssetLoader;
}

// Background colours per theme number; the four arrays are indexed alike.
class SpaceColor {
public:
    std::vector<platform::Rgba> SpaceColors;           // sky
    std::vector<platform::Rgba> MeteoriteColors;       // meteorite material
    std::vector<platform::Rgba> CaveColors;            // cave material
    std::vector<platform::Rgba> CaveAdditionalColors;  // cave detail material

    static std::shared_ptr<const SpaceColor> Load(platform::DataAssetLoader& loader,
                                                  const std::string& path = "params/SpaceColor");
};
