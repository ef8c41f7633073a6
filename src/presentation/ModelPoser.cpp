#include "presentation/ModelPoser.h"

#include "platform/core/SceneObject.h"
#include "platform/motion/AnimatorHandle.h"

void ModelPoser::Awake() {
    animator_ = gameObject().GetComponent<platform::AnimatorHandle>();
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
        restEuler_ +
        platform::Vec3(animator_->GetFloat("pitch"), animator_->GetFloat("yaw"), animator_->GetFloat("roll"));
    node.localPosition = restPosition_ + platform::Vec3(0.0f, animator_->GetFloat("lift"), 0.0f);
    node.localScale = restScale_ * (1.0f + animator_->GetFloat("pulse"));
}
