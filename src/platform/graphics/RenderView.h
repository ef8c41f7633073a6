#pragma once

#include <glm/mat3x3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {

// A camera set-up: where the view stands (its node), how wide it sees, and how much it matters
// when several are active (the highest priority wins; on a tie, the later in the list). The world
// is authored with +X right, +Y up and +Z forward from the camera; screen points are canvas pixels
// on the 1080 x 1920 reference canvas, origin at the bottom left, z the depth in front of the view.
class RenderView : public Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 10000.0f;
    Vec2 canvasSize{1080.0f, 1920.0f};

    // Projects with the view's own world placement.
    Vec3 WorldToScreen(const Vec3& world) const;
    // Projects from another placement (a main camera blending between set-ups).
    Vec3 WorldToScreen(const Vec3& world, const Vec3& cameraPosition, const glm::mat3& cameraRotation) const;

    // The view that shows: active and enabled, highest priority, the later in the list on a tie.
    static RenderView* SelectLive(const std::vector<RenderView*>& views);
};

}  // namespace platform
