#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

// A source of camera shakes. Each GenerateImpulse starts one shake of `amplitude` world units that
// dies out linearly over `duration` seconds; overlapping shakes add up. The main camera adds
// Offset() to its position each LateUpdate. Shakes age in game time unless ignoreTimeScale is set.
class ShakeSource : public Component {
public:
    float amplitude = 1.0f;
    float duration = 0.3f;
    float frequency = 25.0f;           // oscillations per second
    Vec3 direction{1.0f, 1.0f, 0.0f};  // axes the shake moves along
    bool ignoreTimeScale = false;

    ShakeSource() { impulses_.reserve(8); }  // shakes overlap a few at a time; none grows it mid-play
    void GenerateImpulse(float force = 1.0f);
    int impulseCount() const { return generated_; }  // shakes started since creation
    int activeImpulses() const { return static_cast<int>(impulses_.size()); }
    // Current sum of the envelopes (0 when still), and the displacement it gives.
    float Intensity() const;
    Vec3 Offset() const;

    void Advance(float dt);
    void Update() override;
    bool onlyMovesPictures() const override { return true; }
    void OnDisable() override { impulses_.clear(); }

private:
    struct Impulse {
        float age = 0.0f;
        float force = 1.0f;
        float phase = 0.0f;
    };
    std::vector<Impulse> impulses_;
    int generated_ = 0;
};

}  // namespace platform
