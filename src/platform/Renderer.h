#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/MaterialHandle.h"

namespace platform {

// Draws a procedural mesh of the given kind ("meteorite", "planet", "sphere", "cube", ...) with a
// material at the object's placement. Plain data: the renderer reads it, the game sets it. The
// component's enabled flag is visibility.
class Renderer : public Component {
public:
    std::string mesh = "cube";
    int variant = 0;  // a seed or sub-kind for the mesh builder
    MaterialHandle sharedMaterial;

    // The renderer's own copy of its material, made on first use (later changes to the shared
    // material no longer reach this renderer).
    MaterialHandle& material();

private:
    MaterialHandle owned_;  // the copy material() made, while it is still the one in use
};

}  // namespace platform
