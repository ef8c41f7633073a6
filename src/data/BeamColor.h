/*
 * Groups the colours and gradients of each beam colour as plain data, handed out as one shared
 * read-only object.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/ColorGradient.h"

namespace platform {
class DataAssetLoader;
}

// The beam's colour sets, indexed by beam colour number 0..4.
class BeamColor {
public:
    struct BeamColorSet {
        platform::Rgba LightColor;
        platform::Rgba BaseColor;
        platform::Rgba DarkColor;
        platform::ColorGradient MainGradient;
        platform::ColorGradient SubGradient;
        platform::ColorGradient AccentGradient;
        platform::ColorGradient TrailGradient;
    };
    // Position is the beam colour number, so reordering entries recolours the beams, and number 4
    // needs a fifth entry.
    std::vector<BeamColorSet> BeamColorList;

    static std::shared_ptr<const BeamColor> Load(platform::DataAssetLoader& loader,
                                                 const std::string& path = "params/BeamColor");
};
