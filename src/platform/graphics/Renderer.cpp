/*
 * Translates data names into draw kinds and blend modes, and gives a renderer its own material
 * copy on first access.
 */
#include "platform/graphics/Renderer.h"

#include <utility>

#include "platform/core/SceneObject.h"

namespace platform {

std::optional<DrawKind> DrawKindNamed(const std::string& name) {
    static const std::pair<const char*, DrawKind> kNames[] = {
        {"marker", DrawKind::Hidden},
        {"meteorite", DrawKind::Meteorite},
        {"gold", DrawKind::GoldMeteorite},
        {"planet", DrawKind::Planet},
        {"backPlanet", DrawKind::BackgroundPlanet},
        {"cave", DrawKind::Cave},
        {"fragment", DrawKind::Fragment},
        {"cube", DrawKind::Cube},
        {"sphere", DrawKind::Sphere},
        {"cylinder", DrawKind::Cylinder},
        {"cone", DrawKind::Cone},
        {"glow", DrawKind::Halo},
    };
    // The match is exact and case-sensitive: "backPlanet" is found, "backplanet" gives nullopt.
    for (const auto& [n, kind] : kNames) {
        if (name == n) return kind;
    }
    return std::nullopt;
}

std::optional<BlendMode> BlendModeNamed(const std::string& name) {
    if (name == "opaque") return BlendMode::Opaque;
    if (name == "additive") return BlendMode::Additive;
    return std::nullopt;
}

MaterialHandle& Renderer::material() {
    // Handles compare by the material they point at, so a second call returns the same copy.
    // Assigning another sharedMaterial makes the next call clone that one.
    if (!owned_.valid() || !(sharedMaterial == owned_)) {
        owned_ = sharedMaterial.Clone(sharedMaterial.name() + " (" + gameObject().name() + ")");
        // Both handles now point at the copy, so writes through either reach it.
        sharedMaterial = owned_;
    }
    return sharedMaterial;
}

}  // namespace platform
