#pragma once

#include "platform/core/Types.h"
#include "platform/ui/UiElement.h"

namespace platform {

// An on-screen stick that appears where the finger goes down inside the stick's rectangle and
// follows the drag; its direction is the handle's offset over the radius, never longer than 1, so
// each component lies in -1..1. Lifting the finger (or hiding the stick) lets it go back to the
// centre.
class UiFloatingStick : public UiElement {
public:
    float radius = 120.0f;  // canvas pixels for a full deflection
    float deadZone = 0.0f;  // fraction of the radius that still reads as centred

    void Press(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void Release();

    bool held() const { return held_; }
    Vec2 origin() const { return origin_; }  // where the finger went down
    Vec2 handlePosition() const { return origin_ + direction_ * radius; }
    Vec2 direction() const { return direction_; }
    float horizontal() const { return direction_.x; }
    float vertical() const { return direction_.y; }

    void OnDisable() override { Release(); }

private:
    bool held_ = false;
    Vec2 origin_{0.0f};
    Vec2 direction_{0.0f};
};

}  // namespace platform
