#pragma once

#include <deque>

#include "platform/ColorGradient.h"
#include "platform/Component.h"
#include "platform/Types.h"

namespace platform {

// A trail left by the node as it moves: world points dropped every minVertexDistance, each living
// `time` seconds of game time. The renderer draws a ribbon `width` wide (scaled by widthScale),
// coloured along its length by colorGradient (0 at the head, 1 at the oldest point).
class TrailView : public Component {
public:
    struct Point {
        Vec3 position{0.0f};
        float age = 0.0f;
    };

    ColorGradient colorGradient;
    float width = 1.0f;
    float widthScale = 1.0f;
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    const std::deque<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

    // Ages the points by dt and records the node's position (LateUpdate uses the game frame time,
    // after everything has moved).
    void Advance(float dt);

    void OnDisable() override { Clear(); }
    void LateUpdate() override;

private:
    std::deque<Point> points_;  // newest first
};

}  // namespace platform
