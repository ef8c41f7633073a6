#pragma once

#include <memory>
#include <vector>

class BeamColor;
namespace platform {
class ParticleEmitter;
class TrailView;
}  // namespace platform

// One recolourable effect: emitters grouped by the colour slot they take, and its trails.
class BeamParticleSet {
public:
    // Applies colour set `color` of BeamColor slot by slot; an index the asset lacks is refused
    // with a log line and leaves the colours as they were.
    void ChangeColor(int color) const;

    std::vector<platform::ParticleEmitter*> LightColor;
    std::vector<platform::ParticleEmitter*> BaseColor;
    std::vector<platform::ParticleEmitter*> DarkColor;
    std::vector<platform::ParticleEmitter*> MainGradient;
    std::vector<platform::ParticleEmitter*> SubGradient;
    std::vector<platform::ParticleEmitter*> AccentGradient;
    std::vector<platform::TrailView*> trail;
    std::shared_ptr<const ::BeamColor> BeamColor;
};
