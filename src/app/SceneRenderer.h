#pragma once

#include <future>
#include <map>
#include <set>
#include <utility>

#include "app/GlProgram.h"
#include "app/MeshLibrary.h"
#include "app/Shaders.h"
#include "render/RenderFrame.h"

namespace app {

// Draws a render::RenderFrame: opaque meshes, nearest first, the sky behind them in one pass, then
// the additive glows, trails and particles. Bodies wholly outside the view are not sent, and each is
// drawn with the coarsest of its meshes that looks the same at the size it covers on screen. The
// small meshes of a kind and level go in one instanced call; a body of many triangles goes alone,
// with only the triangles that can show.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds what the first frame needs: the title sky, its particles and the full mesh program,
    // which draws every body alike until its own lighter program is built. The others (the bodies'
    // own, the space skies and the trails) wait for WarmUp or their first draw.
    bool Init();
    // Sends the title's programs to the driver without waiting for them, so they build while the
    // caller sets up other things; Init waits for them.
    void SendTitlePrograms();
    // Starts building the meshes on a thread of their own; Init uploads them (and builds them
    // itself without this). The rocks' levels between their splits come on another, for WarmUp.
    void PrepareMeshes();
    // Builds one program still waiting, if any: called between frames, so none of them costs the
    // frame that first needs it. The first call also takes the meshes with the rocks' in-between
    // levels, which the first frame does without: every frame after it draws the same.
    void WarmUp();
    // Draws into the bound framebuffer inside the viewport (GL convention, origin bottom-left).
    // Returns the number of draw calls issued.
    int Draw(const render::RenderFrame& frame, int vx, int vy, int vw, int vh);
    // The triangles sent to the GL since the last call (every Draw's meshes, sky, trails and
    // particles).
    long long TakeTriangles() {
        const long long t = triangles_;
        triangles_ = 0;
        return t;
    }

private:
    using MeshLists =
        std::array<std::vector<render::MeshInstance>, static_cast<size_t>(render::MeshKind::Count)>;
    int DrawMeshes(const MeshLists& lists, const render::RenderFrame& frame, const glm::mat4& viewProj,
                   const glm::vec3& eye, float pixelsPerUnit);
    // Sorts a kind's instances in view by the mesh level that draws each alike (byLevel_), with
    // `nearFirst` the nearest first within each level; those wholly outside the view are left out.
    void SortByLevel(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                     const glm::mat4& viewProj, float pixelsPerUnit, bool nearFirst);
    // Whether the eye is within reach of any of a kind's bodies, or so near that the near plane
    // cuts one.
    bool EyeInsideAny(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                      const glm::vec3& eye) const;
    bool EyeInside(const render::MeshInstance& body, float radius, const glm::vec3& eye) const;
    int DrawInstances(render::MeshKind kind, const std::vector<render::MeshInstance>& list, int level);
    int DrawTrails(const render::RenderFrame& frame, const glm::mat4& viewProj);
    int DrawParticles(const render::RenderFrame& frame, const glm::mat4& view, const glm::mat4& proj);

    void SetMeshUniforms(const GlProgram& program, const render::RenderFrame& frame,
                         const glm::mat4& viewProj, const glm::vec3& eye);

    int DrawSky(const render::RenderFrame& frame, const glm::mat4& viewProj);

    // The programs by slot: the mesh programs by shaders::MeshShader, the trail's, the
    // particles', then one sky program per set of parts it draws (kSkySlot + the parts' bits).
    static constexpr int kTrailSlot = static_cast<int>(shaders::MeshShader::Count);
    static constexpr int kParticleSlot = kTrailSlot + 1;
    static constexpr int kSkySlot = kParticleSlot + 1;
    // What the first frame draws with: the title's sky, the full mesh program and the particles.
    static constexpr int kTitlePrograms[] = {kSkySlot + shaders::kSkyTitle,
                                             static_cast<int>(shaders::MeshShader::Full), kParticleSlot};
    GlProgram& Program(int slot);
    // Sends a waiting program's build to the driver without waiting for it.
    void Send(int slot);
    // Builds a waiting program once (finishing a sent one); false when it cannot be built (already
    // logged).
    bool Ready(int slot);
    bool Waiting(int slot);

    std::array<GlProgram, static_cast<size_t>(shaders::MeshShader::Count)> mesh_;
    GlProgram particle_, trail_;
    std::map<int, GlProgram> sky_;  // by the parts it draws
    std::set<int> failed_;          // slots whose program would not build
    MeshLibrary meshes_;
    std::future<MeshSet> meshData_;
    std::future<MeshSet> steppedMeshData_;  // with the rocks' in-between levels
    bool stepped_ = false;
    GLuint emptyVao_ = 0;
    GLuint instanceVbo_ = 0;
    GLuint particleVao_ = 0, particleQuad_ = 0, particleVbo_ = 0;
    GLuint trailVao_ = 0, trailVbo_ = 0;
    std::vector<std::vector<render::MeshInstance>> byLevel_;
    std::vector<std::pair<float, size_t>> inView_;  // a kind's bodies in view: depth, index
    float nearClip_ = 0.1f;                         // of the frame being drawn
    BodyView seen_;                                 // the frame's view volume, eye and projection
    long long triangles_ = 0;
    std::vector<float> trailScratch_;
    std::vector<glm::vec3> edgeScratch_;  // per trail point: unit vector across the ribbon
};

}  // namespace app
