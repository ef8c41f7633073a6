#pragma once

#include <future>

#include "app/GlProgram.h"
#include "app/MeshLibrary.h"
#include "app/Shaders.h"
#include "render/RenderFrame.h"

namespace app {

// Draws a render::RenderFrame: sky, then opaque meshes one instanced call per mesh kind, then additive trails
// and particles. Everything of a kind goes in one call, so a busy frame stays near 20 draw calls.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds what the first frame needs; the programs of the space sky, the trails and the
    // particles, which the title does not show, wait for WarmUp or their first draw, and the plain
    // solids' lighter program for WarmUp (the full mesh program draws them alike meanwhile).
    bool Init();
    // Starts building the meshes on a thread of their own; Init uploads them (and builds them
    // itself without this).
    void PrepareMeshes();
    // Builds one program still waiting, if any: called between frames, so none of them costs the
    // frame that first needs it.
    void WarmUp();
    // Draws into the bound framebuffer inside the viewport (GL convention, origin bottom-left).
    // Returns the number of draw calls issued.
    int Draw(const render::RenderFrame& frame, int vx, int vy, int vw, int vh);

private:
    using MeshLists =
        std::array<std::vector<render::MeshInstance>, static_cast<size_t>(render::MeshKind::Count)>;
    int DrawMeshes(const MeshLists& lists, const render::RenderFrame& frame, const glm::mat4& viewProj,
                   const glm::vec3& eye, float pixelsPerUnit);
    // Sorts a kind's instances into those that need its full mesh and those its coarse one draws
    // alike (fullScratch_, coarseScratch_).
    void SplitByDetail(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                       const glm::mat4& viewProj, float pixelsPerUnit);
    // Whether the eye is within reach of any of a kind's bodies, or so near that the near plane
    // cuts one.
    bool EyeInsideAny(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                      const glm::vec3& eye) const;
    int DrawInstances(render::MeshKind kind, const std::vector<render::MeshInstance>& list, bool coarse);
    int DrawTrails(const render::RenderFrame& frame, const glm::mat4& viewProj);
    int DrawParticles(const render::RenderFrame& frame, const glm::mat4& view, const glm::mat4& proj);

    void SetMeshUniforms(const GlProgram& program, const render::RenderFrame& frame,
                         const glm::mat4& viewProj, const glm::vec3& eye);

    int DrawSky(const render::RenderFrame& frame, const glm::mat4& viewProj);
    // The programs built on first need or between frames, by slot: the sky passes, the trail, the
    // plain solids' program and the particles'.
    static constexpr int kTrailSlot = shaders::kSkyPasses;
    static constexpr int kPlainSlot = shaders::kSkyPasses + 1;
    static constexpr int kParticleSlot = shaders::kSkyPasses + 2;
    GlProgram& Waiting(int slot);
    // Builds a waiting program once; false when it cannot be built (already logged).
    bool Ready(int slot);

    std::array<GlProgram, shaders::kSkyPasses> sky_;  // one per sky pass
    GlProgram mesh_, plain_, particle_, trail_;
    std::array<bool, kParticleSlot + 1> failed_{};  // by slot
    MeshLibrary meshes_;
    std::future<MeshSet> meshData_;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleVbo_ = 0;
    GLuint trailVao_ = 0, trailVbo_ = 0;
    std::vector<render::MeshInstance> fullScratch_, coarseScratch_;
    float nearClip_ = 0.1f;  // of the frame being drawn
    std::vector<float> trailScratch_;
    std::vector<glm::vec3> edgeScratch_;  // per trail point: unit vector across the ribbon
};

}  // namespace app
