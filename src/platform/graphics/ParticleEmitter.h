#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/ColorGradient.h"

namespace platform {

// A particle emitter as data plus a small simulation the renderer draws from. Particles are born
// at the node (in world space), fly along a random direction inside a cone around the node's +Z,
// and fade over their life. The start colour is either a constant or a gradient; with a gradient
// each particle takes a random point of it. Activating the object restarts it when playOnEnable
// is set; deactivating clears it. Simulated in game time.
class ParticleEmitter : public Component {
public:
    struct StartColor {
        enum class Mode : int { Color = 0, Gradient = 1 };
        Mode mode = Mode::Color;
        Rgba color{};
        ColorGradient gradient;
    };
    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        Rgba color{};
    };

    StartColor startColor;
    float emissionRate = 10.0f;  // particles per second while playing
    int burstCount = 0;          // particles emitted at once when it starts playing
    float startLifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float coneAngle = 25.0f;  // degrees around +Z
    float duration = 1.0f;    // seconds of emission per cycle
    bool looping = true;
    bool playOnEnable = true;
    int maxParticles = 200;

    void SetStartColor(const Rgba& color);
    void SetStartGradient(const ColorGradient& gradient);

    void Play();
    // Stops emitting; the living particles play out unless clear is true.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Room for maxParticles now, so emitting never grows the list mid-play.
    void ReserveParticles() { particles_.reserve(static_cast<size_t>(std::max(0, maxParticles))); }
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt (Update uses the game frame time).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool onlyMovesPictures() const override { return true; }

private:
    void Emit(int count);
    float NextUnit();  // 0..1, from the emitter's own sequence so effects never touch the game's dice

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace platform
