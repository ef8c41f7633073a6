/*
 * Takes the body's placement once at wake and, on each late update, rebuilds it from that copy
 * plus the animator's current values, so offsets do not pile up from frame to frame.
 */
#include "presentation/ModelPoser.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"

void ModelPoser::Awake() {
    animator_ = gameObject().GetComponent<platform::AnimatorHandle>();
    if (animator_) {
        pitch_ = animator_->FindFloat("pitch");
        yaw_ = animator_->FindFloat("yaw");
        roll_ = animator_->FindFloat("roll");
        lift_ = animator_->FindFloat("lift");
        pulse_ = animator_->FindFloat("pulse");
    }
    if (!body) return;
    restPosition_ = body->node().localPosition;
    restEuler_ = body->node().localEulerAngles;
    restScale_ = body->node().localScale;
}

void ModelPoser::LateUpdate() {
    Pose();
}

void ModelPoser::Pose() {
    if (!body || !animator_) return;
    platform::SceneNode& node = body->node();
    node.localEulerAngles =
        restEuler_ + platform::Vec3(animator_->Get(pitch_), animator_->Get(yaw_), animator_->Get(roll_));
    node.localPosition = restPosition_ + platform::Vec3(0.0f, animator_->Get(lift_), 0.0f);
    // The pulse is relative: 0 leaves the rest scale, and 0.1 makes it 1.1 times as large.
    node.localScale = restScale_ * (1.0f + animator_->Get(pulse_));
}
