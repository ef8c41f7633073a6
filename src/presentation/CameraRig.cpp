/*
 * Works out the camera's pose from whichever view is live. LateUpdate passes real time to Step,
 * which eases from the last pose when the live view changes, turns the camera to keep the subject
 * in frame and adds the shakes. The result stays in pose_, which WorldToScreen projects through,
 * so a call made before Step in a frame still uses the previous pose.
 */
#include "presentation/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/ShakeSource.h"

CameraRig::Pose CameraRig::PoseOf(const platform::RenderView& view) {
    const glm::mat4 m = view.gameObject().node().WorldMatrix();
    Pose p;
    for (int i = 0; i < 3; ++i) {
        const platform::Vec3 c(m[i]);
        // Dividing by the length strips scale from the axes. A column of zero length falls back to
        // the matching identity axis, which avoids a division by zero.
        const float len = glm::length(c);
        p.rotation[i] = len > 0.0f ? c / len : platform::Vec3(i == 0, i == 1, i == 2);
    }
    p.position = platform::Vec3(m[3]);
    p.fieldOfView = view.fieldOfView;
    return p;
}

void CameraRig::LateUpdate() {
    const auto* time = services().time;
    // Unscaled time keeps blends running at their own pace when game time is slowed or stopped.
    Step(time ? time->unscaledDeltaTime() : 0.0f);
}

void CameraRig::Step(float realDt) {
    platform::RenderView* now = platform::RenderView::SelectLive(views);
    if (now != live_) {
        // The first set-up is taken as it stands; later changes blend from the current pose.
        if (live_) {
            // pose_ is the pose last worked out, even halfway through a blend, so a second change
            // continues from there without a jump.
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
    float share = frameShare;
    if (blendLeft_ > 0.0f && blendTime_ > 0.0f) {
        blendLeft_ = std::max(0.0f, blendLeft_ - realDt);
        // With blendTime_ 2 and 0.5 left, t is 0.75 and s is 0.5625 * 1.5, about 0.84.
        const float t = 1.0f - blendLeft_ / blendTime_;
        const float s = t * t * (3.0f - 2.0f * t);  // ease in and out
        target.position = glm::mix(from_.position, target.position, s);
        const glm::quat q = glm::slerp(glm::quat_cast(from_.rotation), glm::quat_cast(target.rotation), s);
        target.rotation = glm::mat3_cast(q);
        target.fieldOfView = from_.fieldOfView + (target.fieldOfView - from_.fieldOfView) * s;
        share = blendShare + (frameShare - blendShare) * s;
    } else {
        blendLeft_ = 0.0f;
    }
    bool frames = false;
    for (size_t i = 0; i < views.size() && i < framesSubject.size(); ++i) {
        if (views[i] == live_) frames = framesSubject[i];
    }
    if (frames && subject && subject->activeInHierarchy()) {
        // The transpose serves as the inverse because the axes are perpendicular unit vectors. It
        // puts the subject in camera space, with z pointing forward.
        const platform::Vec3 local =
            glm::transpose(target.rotation) * (subject->node().position() - target.position);
        const float aspect = live_->canvasSize.y > 0.0f ? live_->canvasSize.x / live_->canvasSize.y : 1.0f;
        target.rotation = KeepInFrame(target.rotation, local, target.fieldOfView, aspect, share);
    }
    // Shakes come after the framing, which would otherwise turn the camera to counter them.
    for (const auto* shake : shakes) {
        if (shake) target.position += shake->Offset();
    }
    pose_ = target;
}

glm::mat3 CameraRig::KeepInFrame(const glm::mat3& rotation, platform::Vec3 local, float fieldOfView,
                                 float aspect, float share) {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    if (tanHalf <= 0.0f || share <= 0.0f || glm::length(local) < 1e-4f) return rotation;
    glm::mat3 r = rotation;
    // Across first: a turn about the camera's up axis, by the angle the point lies past the edge.
    const float across = std::atan2(local.x, local.z);
    const float acrossMax = std::atan(tanHalf * aspect * share);
    // Zero while the point is inside the limit. With a 90 degree view, aspect 1 and share 0.5, the
    // limit is atan(0.5), about 26.6 degrees, so a point at 40 degrees turns the camera by about
    // 13.4.
    const float yaw = across - std::clamp(across, -acrossMax, acrossMax);
    if (yaw != 0.0f) {
        const platform::Vec3 right = r[0], forward = r[2];
        r[2] = std::cos(yaw) * forward + std::sin(yaw) * right;
        r[0] = std::cos(yaw) * right - std::sin(yaw) * forward;
        const float c = std::cos(yaw), s = std::sin(yaw);
        // The point is expressed again in the turned camera's axes, because the pitch below
        // depends on its new depth.
        local = {c * local.x - s * local.z, local.y, s * local.x + c * local.z};
    }
    // Then up and down, about the turned camera's right axis.
    const float upDown = std::atan2(local.y, local.z);
    const float upDownMax = std::atan(tanHalf * share);
    const float pitch = upDown - std::clamp(upDown, -upDownMax, upDownMax);
    if (pitch != 0.0f) {
        const platform::Vec3 up = r[1], forward = r[2];
        r[2] = std::cos(pitch) * forward + std::sin(pitch) * up;
        r[1] = std::cos(pitch) * up - std::sin(pitch) * forward;
    }
    return r;
}

platform::Vec3 CameraRig::WorldToScreen(const platform::Vec3& world) const {
    if (!live_) return {540.0f, 960.0f, 0.0f};
    // The rig's own pose is passed in, so the projection includes the blend, framing and shake.
    return live_->WorldToScreen(world, pose_.position, pose_.rotation);
}
