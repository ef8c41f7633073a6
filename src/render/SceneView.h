#pragma once

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

#include "platform/graphics/Renderer.h"
#include "render/RenderFrame.h"

namespace platform {
class Scene;
class SceneObject;
class RenderView;
class ParticleEmitter;
class MaterialHandle;
}  // namespace platform

class CameraRig;

namespace render {

// Reads the game's state (never changing it) into a RenderFrame: the sky material's properties, the
// live camera set-up with a smooth blend when it changes and the shakes on top, every visible mesh,
// particle and trail.
class SceneView {
public:
    // `realDt` drives the camera blend; a capture passes its fixed step.
    void Gather(const platform::Scene* scene, double elapsed, float realDt, RenderFrame& out);
    // An off-screen reward stage seen through its own camera, for the texture its window shows; the
    // main view leaves the stages out. False (and an empty frame) when the stage is not showing.
    bool GatherStage(const platform::SceneObject* stage, double elapsed, RenderFrame& out);

    // The mesh a drawable's kind is drawn with, and its surface look from the variant.
    static MeshKind KindOf(platform::DrawKind kind, int variant, float& style);
    static constexpr float kBlendSeconds = 0.9f;

private:
    void Walk(const platform::SceneObject& object, RenderFrame& out);
    // Moves the frame's trail strips aside for this frame's trails to refill.
    void KeepTrails(RenderFrame& out);
    void AddBurst(const platform::SceneObject& object, const MeshInstance& at, RenderFrame& out);
    void AddMeshParticles(const platform::ParticleEmitter& emitter, MeshKind kind,
                          const platform::MaterialHandle& material, RenderFrame& out);
    void UpdateCamera(const platform::Scene& scene, float realDt, RenderFrame& out);

    // The reward stages, drawn only into their own textures.
    const platform::SceneObject* stages_[2] = {nullptr, nullptr};
    bool inStage_ = false;
    // Break effects showing, with the game time since each appeared (read-only view of the game:
    // the age is ours, the game only switches the effect on and off).
    std::map<const platform::SceneObject*, float> bursts_;
    // The lists below are refilled every frame in the memory of the frame before.
    std::vector<const platform::SceneObject*> seenBursts_;  // a handful at most
    std::vector<const platform::RenderView*> views_;
    std::vector<const platform::RenderView*> stageViews_;  // the main views while a stage is walked
    std::vector<platform::RenderView*> candidates_;
    std::vector<TrailStrip> spareTrails_;  // last frame's strips, their points' memory kept
    const CameraRig* rig_ = nullptr;
    glm::vec3 shake_{0.0f};
    // Camera blend: from the pose the camera had when the live set-up changed to the live one.
    const platform::RenderView* live_ = nullptr;
    bool havePose_ = false;
    glm::vec3 fromPos_{0.0f}, pos_{0.0f};
    glm::quat fromRot_{1, 0, 0, 0}, rot_{1, 0, 0, 0};
    float fromFov_ = 60.0f, fov_ = 60.0f;
    float blend_ = 1.0f;
};

}  // namespace render
