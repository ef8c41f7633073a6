#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/motion/AnimatorHandle.h"

namespace platform {
class SceneObject;
}  // namespace platform

// Moves a player model's body by the motion curves its animation controller plays: the float
// parameters "pitch", "yaw", "roll" (degrees), "lift" (units up) and "pulse" (added to the scale)
// are laid over the body's rest placement after the animator has stepped.
class ModelPoser : public platform::Component {
public:
    void Awake() override;
    void LateUpdate() override;
    bool onlyMovesPictures() const override { return true; }
    // Applies the current parameters (LateUpdate does this every frame).
    void Pose();

    platform::SceneObject* body = nullptr;

private:
    platform::AnimatorHandle* animator_ = nullptr;
    platform::AnimatorHandle::FloatParam pitch_, yaw_, roll_, lift_, pulse_;
    platform::Vec3 restPosition_{0.0f};
    platform::Vec3 restEuler_{0.0f};
    platform::Vec3 restScale_{1.0f};
};
