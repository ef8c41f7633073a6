#include "presentation/CameraRig.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/RenderView.h"
#include "platform/SceneObject.h"
#include "platform/ShakeSource.h"
#include "platform/Time.h"

CameraRig::Pose CameraRig::PoseOf(const platform::RenderView& view) {
    const glm::mat4 m = view.gameObject().node().WorldMatrix();
    Pose p;
    for (int i = 0; i < 3; ++i) {
        const platform::Vec3 c(m[i]);
        const float len = glm::length(c);
        p.rotation[i] = len > 0.0f ? c / len : platform::Vec3(i == 0, i == 1, i == 2);
    }
    p.position = platform::Vec3(m[3]);
    p.fieldOfView = view.fieldOfView;
    return p;
}

void CameraRig::LateUpdate() {
    const auto* time = services().time;
    Step(time ? time->unscaledDeltaTime() : 0.0f);
}

void CameraRig::Step(float realDt) {
    platform::RenderView* now = platform::RenderView::SelectLive(views);
    if (now != live_) {
        // The first set-up is taken as it stands; later changes blend from the current pose.
        if (live_) {
            from_ = pose_;
            blendTime_ = defaultBlendTime;
            for (size_t i = 0; i < views.size() && i < blendTimes.size(); ++i) {
                if (views[i] == now) blendTime_ = blendTimes[i];
            }
            blendLeft_ = blendTime_;
        }
        live_ = now;
    }
    if (!live_) return;

    Pose target = PoseOf(*live_);
    if (blendLeft_ > 0.0f && blendTime_ > 0.0f) {
        blendLeft_ = std::max(0.0f, blendLeft_ - realDt);
        const float t = 1.0f - blendLeft_ / blendTime_;
        const float s = t * t * (3.0f - 2.0f * t);  // ease in and out
        target.position = glm::mix(from_.position, target.position, s);
        const glm::quat q = glm::slerp(glm::quat_cast(from_.rotation), glm::quat_cast(target.rotation), s);
        target.rotation = glm::mat3_cast(q);
        target.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * s;
    } else {
        blendLeft_ = 0.0f;
    }
    for (const auto* shake : shakes) {
        if (shake) target.position += shake->Offset();
    }
    pose_ = target;
}

platform::Vec3 CameraRig::WorldToScreen(const platform::Vec3& world) const {
    if (!live_) return {540.0f, 960.0f, 0.0f};
    return live_->WorldToScreen(world, pose_.position, pose_.rotation);
}
