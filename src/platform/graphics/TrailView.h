#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/graphics/ColorGradient.h"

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

    const std::vector<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }
    // Room for the points of a whole trail (one a frame at most, up to 120 frames a second), so a
    // moving trail never grows its list mid-play.
    void ReservePoints();

    // Ages the points by dt and records the node's position (LateUpdate uses the game frame time,
    // after everything has moved).
    void Advance(float dt);

    void OnDisable() override { Clear(); }
    void LateUpdate() override;
    bool onlyMovesPictures() const override { return true; }

private:
    // Newest first. A trail holds a few dozen points, so shifting them on each new one costs less
    // than a deque's blocks coming and going from the heap as it moves.
    std::vector<Point> points_;
};

}  // namespace platform
