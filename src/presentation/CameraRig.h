#pragma once

#include <glm/mat3x3.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace platform {
class RenderView;
class SceneObject;
class ShakeSource;
}  // namespace platform

// The main camera. It shows the live camera set-up and, when the live one changes, blends from
// where it stood to the new one; the shakes of all sources are added on top. The blend runs on
// real time so the turn to the flight is not dragged out by the slow motion of a perfect release.
class CameraRig : public platform::Component {
public:
    struct Pose {
        platform::Vec3 position{0.0f};
        glm::mat3 rotation{1.0f};
        float fieldOfView = 60.0f;
    };

    // Screen point (1080 x 1920 canvas, origin bottom left; z the depth) of a world point, as the
    // camera shows it this frame.
    platform::Vec3 WorldToScreen(const platform::Vec3& world) const;

    const Pose& pose() const { return pose_; }
    platform::RenderView* live() const { return live_; }
    bool blending() const { return blendLeft_ > 0.0f; }

    void LateUpdate() override;
    bool onlyMovesPictures() const override { return true; }
    // One camera step with an explicit real-time step (LateUpdate uses the frame's real time).
    void Step(float realDt);

    // Scene references: the set-ups (blendTimes[i] is the blend into views[i]) and the shakes.
    std::vector<platform::RenderView*> views;
    std::vector<float> blendTimes;
    std::vector<platform::ShakeSource*> shakes;
    float defaultBlendTime = 0.8f;
    // What the set-ups marked in framesSubject keep in the picture (the beam): while it is shown,
    // the camera turns just enough to hold it within frameShare of the half-frame from the centre,
    // also during the blend into such a set-up, where the turn from the charge would lose it.
    // While the camera turns into such a set-up the beam is far ahead and small, so it is held
    // nearer the centre (blendShare), widening to frameShare as the blend ends.
    const platform::SceneObject* subject = nullptr;
    std::vector<bool> framesSubject;
    float frameShare = 0.62f;
    float blendShare = 0.45f;

    // The smallest turn of `rotation` (camera axes as columns: right, up, forward) that puts a
    // point seen in camera space at `local` within `share` of the half-frame of a view with this
    // vertical field of view and width-to-height aspect.
    static glm::mat3 KeepInFrame(const glm::mat3& rotation, platform::Vec3 local, float fieldOfView,
                                 float aspect, float share);

private:
    static Pose PoseOf(const platform::RenderView& view);

    Pose pose_;
    Pose from_;
    platform::RenderView* live_ = nullptr;
    float blendLeft_ = 0.0f;
    float blendTime_ = 0.0f;
};
