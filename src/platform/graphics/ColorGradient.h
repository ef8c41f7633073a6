#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace platform {

// A colour ramp over 0..1: colour keys (rgb) and alpha keys, each sorted by time, blended linearly.
// An empty ramp is opaque white.
struct ColorGradient {
    struct ColorKey {
        float time = 0.0f;
        float r = 1.0f, g = 1.0f, b = 1.0f;
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };
    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;

    Rgba Evaluate(float t) const;
    friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

}  // namespace platform
