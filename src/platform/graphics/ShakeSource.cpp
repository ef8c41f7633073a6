/*
 * Sums fading sine shakes into one displacement. GenerateImpulse adds an entry, Advance ages the
 * entries and removes the finished ones, and Intensity and Offset only read the list, weighing
 * each entry by the same linear envelope.
 */
#include "platform/graphics/ShakeSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"

namespace platform {

void ShakeSource::GenerateImpulse(float force) {
    // Each shake starts at its own phase so two at once do not cancel out.
    const float phase = static_cast<float>(generated_) * 2.39996f;
    impulses_.push_back({0.0f, force, phase});
    ++generated_;
}

float ShakeSource::Intensity() const {
    float sum = 0.0f;
    for (const auto& i : impulses_) {
        // With a duration of 0.3, an age of 0.15 leaves half the strength; a zero duration gives 0
        // instead of a division by zero.
        const float left = duration > 0.0f ? std::max(0.0f, 1.0f - i.age / duration) : 0.0f;
        sum += amplitude * i.force * left;
    }
    return sum;
}

Vec3 ShakeSource::Offset() const {
    Vec3 offset(0.0f);
    const float w = 2.0f * std::numbers::pi_v<float> * frequency;
    for (const auto& i : impulses_) {
        const float left = duration > 0.0f ? std::max(0.0f, 1.0f - i.age / duration) : 0.0f;
        const float a = amplitude * i.force * left;
        // The axes run at different rates and phases, so the motion does not just swing along one
        // straight line.
        offset += Vec3(direction.x * std::sin(w * i.age + i.phase),
                       direction.y * std::sin(w * 1.3f * i.age + i.phase * 2.0f),
                       direction.z * std::sin(w * 0.7f * i.age + i.phase * 3.0f)) *
                  a;
    }
    return offset;
}

void ShakeSource::Advance(float dt) {
    for (auto& i : impulses_) i.age += dt;
    // The envelope has reached zero by this age, so removing the entry causes no jump.
    std::erase_if(impulses_, [this](const Impulse& i) { return i.age >= duration; });
}

void ShakeSource::Update() {
    const Time* time = services().time;
    if (!time) return;
    Advance(ignoreTimeScale ? time->unscaledDeltaTime() : time->deltaTime());
}

}  // namespace platform
