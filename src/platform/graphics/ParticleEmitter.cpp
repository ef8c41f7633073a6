/*
 * Simulates particles in world space. Each step ages and moves the living ones, drops the expired,
 * then turns elapsed time into a whole number of births and carries the fraction over in
 * emitDebt_. The burst in Play and the steady rate both end in Emit, which stops at maxParticles.
 * Enabling starts from an empty list, and disabling empties it again.
 */
#include "platform/graphics/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <numbers>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

void ParticleEmitter::SetStartColor(const Rgba& color) {
    startColor.mode = StartColor::Mode::Color;
    startColor.color = color;
}

void ParticleEmitter::SetStartGradient(const ColorGradient& gradient) {
    startColor.mode = StartColor::Mode::Gradient;
    startColor.gradient = gradient;
}

void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitDebt_ = 0.0f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

void ParticleEmitter::OnEnable() {
    Clear();
    if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    Stop(true);
}

void ParticleEmitter::Update() {
    const Time* time = services().time;
    Simulate(time ? time->deltaTime() : 0.0f);
}

float ParticleEmitter::NextUnit() {
    // xorshift32: cheap, reproducible, private to this emitter
    seed_ ^= seed_ << 13;
    // The state must stay non-zero, because zero would map to itself for ever; a non-zero start
    // never reaches it.
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Emit(int count) {
    // Particles nobody sees: the effect still plays and stops as told, it only makes none.
    if (scene().drawsNothing()) return;
    const glm::mat4 m = gameObject().node().WorldMatrix();
    const Vec3 origin(m[3]);
    Vec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 c(m[i]);
        const float len = glm::length(c);
        // Dividing by the length strips the node's scale, which would otherwise change the launch
        // speed; a collapsed axis becomes zero instead of NaN.
        axes[i] = len > 0.0f ? c / len : Vec3(0.0f);
    }
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Even in angle, not in area, so directions crowd towards the axis. With coneAngle 25, a
        // draw of 0.5 tilts the particle by 12.5 degrees.
        const float theta = cone * NextUnit();
        const float phi = 2.0f * std::numbers::pi_v<float> * NextUnit();
        const Vec3 dir =
            axes[2] * std::cos(theta) + (axes[0] * std::cos(phi) + axes[1] * std::sin(phi)) * std::sin(theta);
        Particle p;
        p.position = origin;
        p.velocity = dir * startSpeed;
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        p.color = startColor.mode == StartColor::Mode::Color ? startColor.color
                                                             : startColor.gradient.Evaluate(NextUnit());
        particles_.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Living particles have already moved by now, which is how they play out after Stop(false).
    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    emitDebt_ += std::max(0.0f, emissionRate) * dt;
    const int whole = static_cast<int>(std::min(emitDebt_, static_cast<float>(maxParticles)));
    // At 10 particles a second and 0.016 s frames the debt grows by 0.16: the seventh frame
    // reaches 1.12, emits one and keeps 0.12.
    emitDebt_ -= static_cast<float>(whole);
    if (whole > 0) Emit(whole);
}

}  // namespace platform
