/*
 * Turns one held touch into a direction: Press fixes the origin, and Drag measures from it until
 * Release.
 */
#include "platform/ui/UiFloatingStick.h"

#include <algorithm>
#include <cmath>

namespace platform {

void UiFloatingStick::Press(Vec2 canvasPoint) {
    held_ = true;
    origin_ = canvasPoint;
    direction_ = Vec2{0.0f};
}

void UiFloatingStick::Drag(Vec2 canvasPoint) {
    if (!held_) return;
    if (!(radius > 0.0f)) {
        direction_ = Vec2{0.0f};
        return;
    }
    Vec2 d = (canvasPoint - origin_) / radius;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (!std::isfinite(length) || length <= deadZone) {
        direction_ = Vec2{0.0f};
        return;
    }
    if (length > 1.0f) d /= length;
    // Rounding in the division can leave a component just past 1, hence the clamp. With radius
    // 120, a drag of 240 to the right gives {1, 0}.
    direction_ = {std::clamp(d.x, -1.0f, 1.0f), std::clamp(d.y, -1.0f, 1.0f)};
}

void UiFloatingStick::Release() {
    held_ = false;
    direction_ = Vec2{0.0f};
}

}  // namespace platform
