#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

// A colour as four 32-bit floats in 0..1.
struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace platform
