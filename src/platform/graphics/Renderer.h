#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/graphics/MaterialHandle.h"

namespace platform {

// What the renderer makes of a drawable. The builder of an object sets it from the object's data;
// the renderer switches on it and never guesses from names.
enum class DrawKind {
    Hidden,     // present for the game (a set-end marker), never drawn
    Meteorite,  // the variant picks one of four rock shapes
    GoldMeteorite,
    Planet,  // a boss planet; the variant picks one of sixteen surface looks
    BackgroundPlanet,
    Cave,      // a rock arch the track passes through
    Fragment,  // break-effect shards
    Cube,
    Sphere,
    Cylinder,
    Cone,
    Halo,  // light, not a body: one soft camera-facing sprite
};

// How a body's colour meets what is behind it: lit and solid, or added as light (beams, cores).
enum class BlendMode { Opaque, Additive };

// The data names of the kinds and blend modes; nullopt for a name no kind has.
std::optional<DrawKind> DrawKindNamed(const std::string& name);
std::optional<BlendMode> BlendModeNamed(const std::string& name);

// Draws a procedural mesh of its kind with a material at the object's placement. Plain data: the
// renderer reads it, the game sets it. The component's enabled flag is visibility.
class Renderer : public Component {
public:
    DrawKind kind = DrawKind::Cube;
    int variant = 0;  // a seed or sub-kind for the mesh builder
    BlendMode blend = BlendMode::Opaque;
    bool ringed = false;  // a planet that wears a ring
    MaterialHandle sharedMaterial;

    // The renderer's own copy of its material, made on first use (later changes to the shared
    // material no longer reach this renderer).
    MaterialHandle& material();

private:
    MaterialHandle owned_;  // the copy material() made, while it is still the one in use
};

}  // namespace platform
