#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/Shaders.h"
#include "platform/core/WorkerLaunch.h"

namespace app {

namespace {

int ShadeOf(render::MeshKind k) {
    switch (k) {
        case render::MeshKind::GoldMeteorite:
            return 1;
        case render::MeshKind::Planet:
            return 2;
        case render::MeshKind::PlanetRing:
            return 3;
        case render::MeshKind::BackgroundPlanet:
            return 5;
        case render::MeshKind::Cave:
            return 6;
        case render::MeshKind::Cube:
        case render::MeshKind::Sphere:
        case render::MeshKind::Cylinder:
        case render::MeshKind::Cone:
            return 4;
        default:
            return 0;
    }
}

// The lightest program that draws a kind's bodies as the full one does.
shaders::MeshShader ShaderOf(render::MeshKind k, bool glow) {
    if (glow) return shaders::MeshShader::Glow;
    switch (ShadeOf(k)) {
        case 0:
        case 6:
            return shaders::MeshShader::Rock;
        case 1:
            return shaders::MeshShader::Gold;
        case 2:
        case 5:
            return shaders::MeshShader::Planet;
        case 3:
            return shaders::MeshShader::Ring;
        default:
            return shaders::MeshShader::Plain;
    }
}

// The order WarmUp builds the waiting programs in: the bodies' own first (the title shows them),
// then the skies of a play (the space sky fading in, each layer, and the cross-fades between the
// layers the colour themes pick), the trails and the particles.
constexpr int kSpace = shaders::kSkySpace;
constexpr int kWarmUpSkies[] = {
    shaders::kSkyTitle | kSpace | shaders::SkyLayer(0),
    kSpace | shaders::SkyLayer(0),
    kSpace | shaders::SkyLayer(0) | shaders::SkyLayer(1),
    kSpace | shaders::SkyLayer(1),
    kSpace | shaders::SkyLayer(0) | shaders::SkyLayer(3),
    kSpace | shaders::SkyLayer(3),
    kSpace,
    kSpace | shaders::SkyLayer(2),
    kSpace | shaders::SkyLayer(4),
};

// The bodies built from a sphere are closed and all wound the same way (clockwise seen from
// outside), so in the opaque pass their far side is always hidden by their near side: not drawing
// it halves the triangles a software rasteriser bins and shades, with the same picture. The glow
// pass adds every face it draws, the ring is seen from both sides, and the box and the solids of
// revolution are wound otherwise; they keep both sides. A cave is closed too, but may be flown
// into: it keeps both sides while the eye is inside one.
bool ClosedSphereBody(render::MeshKind k) {
    switch (k) {
        case render::MeshKind::Meteorite0:
        case render::MeshKind::Meteorite1:
        case render::MeshKind::Meteorite2:
        case render::MeshKind::Meteorite3:
        case render::MeshKind::GoldMeteorite:
        case render::MeshKind::Planet:
        case render::MeshKind::BackgroundPlanet:
        case render::MeshKind::Fragment:
        case render::MeshKind::Sphere:
            return true;
        default:
            return false;
    }
}

// The largest stretch of a model's axes: a mesh of radius r fits in a sphere of r times this.
float ScaleOf(const glm::mat4& model) {
    return std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

// Whether any of a sphere lies inside the view volume's planes.
bool InView(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    const GLuint buffers[] = {instanceVbo_, particleQuad_, particleVbo_, trailVbo_};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {emptyVao_, particleVao_, trailVao_};
    glDeleteVertexArrays(3, arrays);
}

void SceneRenderer::SendTitlePrograms() {
    for (const int slot : kTitlePrograms) Send(slot);
}

bool SceneRenderer::Init() {
    // The title's programs are sent first (if they have not been) and waited for last: the driver
    // builds them while the meshes and buffers are set up.
    SendTitlePrograms();
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    meshes_.Build(instanceVbo_, meshData_.valid() ? meshData_.get() : BuildMeshes(false));

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(render::Particle), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(render::Particle),
                          reinterpret_cast<void*>(offsetof(render::Particle, color)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    // The particles can wait for their first draw if their program failed; the sky and the meshes
    // cannot.
    Ready(kParticleSlot);
    return Ready(kTitlePrograms[0]) && Ready(kTitlePrograms[1]);
}

void SceneRenderer::PrepareMeshes() {
    if (!meshData_.valid()) meshData_ = std::async(platform::kWorkerLaunch, &BuildMeshes, false);
    if (!steppedMeshData_.valid()) steppedMeshData_ = std::async(platform::kWorkerLaunch, &BuildMeshes, true);
    // With no threads (the browser) the first frame's meshes are built here, before the GL context
    // comes up, instead of in Init after it: the context's creation waits on the browser's GPU
    // process, and work done before it costs the first frame less than work done after it.
    if constexpr (!platform::kHasWorkerThreads) meshData_.wait();
}

GlProgram& SceneRenderer::Program(int slot) {
    if (slot >= kSkySlot) return sky_[slot - kSkySlot];
    if (slot == kTrailSlot) return trail_;
    if (slot == kParticleSlot) return particle_;
    return mesh_[static_cast<size_t>(slot)];
}

bool SceneRenderer::Waiting(int slot) {
    return !Program(slot).built() && !failed_.count(slot);
}

void SceneRenderer::Send(int slot) {
    GlProgram& program = Program(slot);
    if (program.built() || program.sent() || failed_.count(slot)) return;
    if (slot >= kSkySlot) {
        const int parts = slot - kSkySlot;
        program.Send(("sky " + std::to_string(parts)).c_str(), shaders::kSkyVertex,
                     shaders::SkyFragment(parts).c_str());
    } else if (slot == kTrailSlot) {
        program.Send("trail", shaders::kTrailVertex, shaders::kTrailFragment);
    } else if (slot == kParticleSlot) {
        program.Send("particle", shaders::kParticleVertex, shaders::kParticleFragment);
    } else {
        static const char* const kNames[] = {"mesh",        "plain mesh", "rock mesh", "gold mesh",
                                             "planet mesh", "ring mesh",  "glow mesh"};
        program.Send(kNames[slot], shaders::kMeshVertex,
                     shaders::MeshFragment(static_cast<shaders::MeshShader>(slot)).c_str());
    }
}

bool SceneRenderer::Ready(int slot) {
    GlProgram& program = Program(slot);
    if (program.built()) return true;
    if (failed_.count(slot)) return false;
    Send(slot);
    if (program.Finish()) return true;
    failed_.insert(slot);
    return false;
}

void SceneRenderer::WarmUp() {
    // Taken at once, waiting if need be, so a run's frames do not depend on the worker's pace; the
    // browser builds them here.
    if (!stepped_ && emptyVao_) {
        stepped_ = true;
        meshes_.Build(instanceVbo_, steppedMeshData_.valid() ? steppedMeshData_.get() : BuildMeshes(true));
        return;
    }
    for (int slot = 0; slot < kSkySlot; ++slot) {
        if (Waiting(slot)) {
            // Trails and particles after the skies: the flight shows its sky first.
            if (slot == kTrailSlot) break;
            Ready(slot);
            return;
        }
    }
    for (const int parts : kWarmUpSkies) {
        if (Waiting(kSkySlot + parts)) {
            Ready(kSkySlot + parts);
            return;
        }
    }
    for (const int slot : {kTrailSlot, kParticleSlot}) {
        if (Waiting(slot)) {
            Ready(slot);
            return;
        }
    }
}

int SceneRenderer::Draw(const render::RenderFrame& f, int vx, int vy, int vw, int vh) {
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const float aspect = static_cast<float>(vw) / static_cast<float>(vh > 0 ? vh : 1);
    // The set-up's near plane stays at least 0.1 from the eye so 24-bit depth holds over the track.
    const float nearClip = std::max(0.1f, f.camera.nearClip);
    nearClip_ = nearClip;
    const float farClip = std::max(nearClip * 10.0f, f.camera.farClip);
    const glm::mat4 proj = glm::perspective(glm::radians(f.camera.fovYDegrees), aspect, nearClip, farClip);
    const glm::mat4& view = f.camera.view;
    const glm::mat4 viewProj = proj * view;
    seen_ = BodyView::Of(viewProj, view, f.camera.position, glm::vec4(vx, vy, vw, vh));
    int calls = 0;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // One world unit at depth 1 spans this many pixels of the viewport's height.
    const float pixelsPerUnit = proj[1][1] * 0.5f * static_cast<float>(vh);
    calls += DrawMeshes(f.meshes, f, viewProj, f.camera.position, pixelsPerUnit);
    // The sky goes after the opaque meshes at the far plane: covered pixels fail the depth test
    // before its shader runs, which matters with a software rasteriser.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    calls += DrawSky(f, viewProj);
    glDepthFunc(GL_LESS);

    // Additive glow: depth-tested against the rocks but never written, so glows overlap cleanly.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    calls += DrawMeshes(f.glowMeshes, f, viewProj, f.camera.position, pixelsPerUnit);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    calls += DrawTrails(f, viewProj);
    calls += DrawParticles(f, view, proj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

void SceneRenderer::SetMeshUniforms(const GlProgram& p, const render::RenderFrame& f,
                                    const glm::mat4& viewProj, const glm::vec3& eye) {
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 light = glm::normalize(f.lightDirection);
    glUniform3fv(p.Uniform("uLight"), 1, &light.x);
    glUniform3fv(p.Uniform("uEye"), 1, &eye.x);
    // The ambient follows the sky so rocks sit in the same light as the background behind them.
    const glm::vec3 top = glm::mix(glm::vec3(f.sky.skyColor) * 0.55f,
                                   glm::vec3(f.sky.spaceColor) * 0.8f + 0.12f, f.sky.changeSpace1);
    glUniform3fv(p.Uniform("uAmbientTop"), 1, &top.x);
    const glm::vec3 bottom = top * 0.35f;
    glUniform3fv(p.Uniform("uAmbientBottom"), 1, &bottom.x);
}

bool SceneRenderer::EyeInside(const render::MeshInstance& m, float radius, const glm::vec3& eye) const {
    // Within the near plane's distance of its surface, the plane cuts the near side open.
    const float reach = radius * ScaleOf(m.model) + nearClip_;
    const glm::vec3 d = eye - glm::vec3(m.model[3]);
    return glm::dot(d, d) <= reach * reach;
}

bool SceneRenderer::EyeInsideAny(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                                 const glm::vec3& eye) const {
    const float radius = meshes_.Radius(kind);
    return std::any_of(list.begin(), list.end(),
                       [&](const render::MeshInstance& m) { return EyeInside(m, radius, eye); });
}

void SceneRenderer::SortByLevel(const std::vector<render::MeshInstance>& list, render::MeshKind kind,
                                const glm::mat4& viewProj, float pixelsPerUnit, bool nearFirst) {
    byLevel_.resize(static_cast<size_t>(std::max(1, meshes_.Levels(kind))));
    for (auto& level : byLevel_) level.clear();
    inView_.clear();
    const float radius = meshes_.Radius(kind);
    for (size_t i = 0; i < list.size(); ++i) {
        const glm::vec3 centre(list[i].model[3]);
        if (!InView(seen_.planes, centre, radius * ScaleOf(list[i].model))) continue;
        const float clipW = viewProj[0][3] * centre.x + viewProj[1][3] * centre.y +
                            viewProj[2][3] * centre.z + viewProj[3][3];
        inView_.emplace_back(clipW, i);
    }
    // Nearest first: the bodies behind fail the depth test before their shading runs.
    if (nearFirst)
        std::stable_sort(inView_.begin(), inView_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    const bool levels = meshes_.Levels(kind) > 1;
    for (const auto& [clipW, i] : inView_) {
        const render::MeshInstance& m = list[i];
        const int level = levels ? meshes_.LevelFor(kind, ScaleOf(m.model), clipW, pixelsPerUnit) : 0;
        byLevel_[static_cast<size_t>(level)].push_back(m);
    }
}

int SceneRenderer::DrawInstances(render::MeshKind kind, const std::vector<render::MeshInstance>& list,
                                 int level) {
    if (list.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(render::MeshInstance)),
                 list.data(), GL_STREAM_DRAW);
    triangles_ += meshes_.Draw(kind, static_cast<int>(list.size()), level);
    return 1;
}

int SceneRenderer::DrawMeshes(const MeshLists& lists, const render::RenderFrame& f, const glm::mat4& viewProj,
                              const glm::vec3& eye, float pixelsPerUnit) {
    const GlProgram* current = nullptr;
    int calls = 0;
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (int k = 0; k < static_cast<int>(render::MeshKind::Count); ++k) {
        const auto& list = lists[static_cast<size_t>(k)];
        if (list.empty()) continue;
        const auto kind = static_cast<render::MeshKind>(k);
        const int shade = ShadeOf(kind);
        const bool glow = &lists == &f.glowMeshes;
        // The full program draws every body alike until the body's own, lighter one is built.
        const GlProgram& own = mesh_[static_cast<size_t>(ShaderOf(kind, glow))];
        const GlProgram& program = own.built() ? own : mesh_[static_cast<size_t>(shaders::MeshShader::Full)];
        if (current != &program) {
            SetMeshUniforms(program, f, viewProj, eye);
            current = &program;
        }
        const bool ring = kind == render::MeshKind::PlanetRing && &lists == &f.meshes;
        if (ring) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        const bool cullBack =
            &lists == &f.meshes &&
            (ClosedSphereBody(kind) || (kind == render::MeshKind::Cave && !EyeInsideAny(list, kind, eye)));
        if (cullBack)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glUniform1i(program.Uniform("uShade"), shade);
        glUniform1i(program.Uniform("uGlow"), glow ? 1 : 0);
        // Blended bodies keep the scene's order; the glow writes no depth to gain by.
        SortByLevel(list, kind, viewProj, pixelsPerUnit, !glow && !ring);
        for (size_t level = 0; level < byLevel_.size(); ++level) {
            const auto& bodies = byLevel_[level];
            if (!meshes_.DrawsAlone(kind, static_cast<int>(level))) {
                calls += DrawInstances(kind, bodies, static_cast<int>(level));
                continue;
            }
            for (const render::MeshInstance& body : bodies) {
                // A cave the eye is outside of shows only its front, though the GL draws both sides
                // of them all while the eye is inside one.
                const bool ownCull = cullBack || (kind == render::MeshKind::Cave && !glow &&
                                                  !EyeInside(body, meshes_.Radius(kind), eye));
                const long long sent = meshes_.DrawAlone(kind, static_cast<int>(level), body, seen_, ownCull);
                triangles_ += sent;
                if (sent > 0) ++calls;
            }
        }
        if (ring) glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    return calls;
}

int SceneRenderer::DrawSky(const render::RenderFrame& f, const glm::mat4& viewProj) {
    // The title sky shows until the space sky has all but covered it, the space sky from the
    // first sign of it, and each layer while its weight is worth a glimmer.
    const float change = std::clamp(f.sky.changeSpace1, 0.0f, 1.0f);
    std::array<float, shaders::kSkyLayers> layers{};
    int parts = 0;
    if (change < 0.999f) parts |= shaders::kSkyTitle;
    if (change > 0.001f) {
        parts |= shaders::kSkySpace;
        for (int i = 0; i < shaders::kSkyLayers; ++i) {
            layers[static_cast<size_t>(i)] = change * f.sky.selectSpace[static_cast<size_t>(i)];
            if (layers[static_cast<size_t>(i)] > 0.001f) parts |= shaders::SkyLayer(i);
        }
    }
    if (!Ready(kSkySlot + parts)) return 0;
    const GlProgram& p = Program(kSkySlot + parts);
    p.Use();
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(p.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform4fv(p.Uniform("uSkyColor"), 1, &f.sky.skyColor.x);
    glUniform4fv(p.Uniform("uSpaceColor"), 1, &f.sky.spaceColor.x);
    glUniform1f(p.Uniform("uTitle"), parts & shaders::kSkySpace ? 1.0f - change : 1.0f);
    glUniform1f(p.Uniform("uSpace"), change);
    glUniform1fv(p.Uniform("uLayer"), shaders::kSkyLayers, layers.data());
    glUniform1f(p.Uniform("uTime"), f.time);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++triangles_;
    return 1;
}

int SceneRenderer::DrawTrails(const render::RenderFrame& f, const glm::mat4& viewProj) {
    if (f.trails.empty()) return 0;
    // Ribbons face the camera: widen each segment across the view direction. Strips become one
    // triangle list so every trail of the frame is one call.
    trailScratch_.clear();
    const glm::vec3 eye = f.camera.position;
    auto push = [&](const glm::vec3& p, const glm::vec4& c, float across) {
        trailScratch_.insert(trailScratch_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, across});
    };
    for (const render::TrailStrip& t : f.trails) {
        const size_t n = std::min(t.points.size(), t.colors.size());
        if (n < 2) continue;
        // One edge pair per point, across the tangent through its neighbours: consecutive quads
        // share their edge, so bends stay closed instead of showing wedges and spikes.
        edgeScratch_.clear();
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 tangent = t.points[i == 0 ? 0 : i - 1] - t.points[i + 1 < n ? i + 1 : n - 1];
            glm::vec3 side = glm::cross(tangent, eye - t.points[i]);
            const float len2 = glm::dot(side, side);
            if (len2 < 1e-12f) {
                side = edgeScratch_.empty() ? glm::vec3(0.0f) : edgeScratch_.back();
            } else {
                side /= std::sqrt(len2);
            }
            edgeScratch_.push_back(side);
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const glm::vec3 a = t.points[i], b = t.points[i + 1];
            if (glm::dot(edgeScratch_[i], edgeScratch_[i]) < 0.5f ||
                glm::dot(edgeScratch_[i + 1], edgeScratch_[i + 1]) < 0.5f) {
                continue;
            }
            // The head is full width and tapers to a third at the tail.
            const float ta = 1.0f - float(i) / float(n - 1), tb = 1.0f - float(i + 1) / float(n - 1);
            const glm::vec4 ca = t.colors[i], cb = t.colors[i + 1];
            const glm::vec3 wa = edgeScratch_[i] * t.width * (0.3f + 0.7f * ta) * 0.5f;
            const glm::vec3 wb = edgeScratch_[i + 1] * t.width * (0.3f + 0.7f * tb) * 0.5f;
            push(a - wa, ca, -1.0f);
            push(a + wa, ca, 1.0f);
            push(b + wb, cb, 1.0f);
            push(a - wa, ca, -1.0f);
            push(b + wb, cb, 1.0f);
            push(b - wb, cb, -1.0f);
        }
    }
    if (trailScratch_.empty() || !Ready(kTrailSlot)) return 0;
    trail_.Use();
    glUniformMatrix4fv(trail_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(trailScratch_.size() * sizeof(float)),
                 trailScratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailScratch_.size() / 8));
    triangles_ += static_cast<long long>(trailScratch_.size() / 24);
    return 1;
}

int SceneRenderer::DrawParticles(const render::RenderFrame& f, const glm::mat4& view, const glm::mat4& proj) {
    if (f.particles.empty() || !Ready(kParticleSlot)) return 0;
    particle_.Use();
    glUniformMatrix4fv(particle_.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(particle_.Uniform("uProj"), 1, GL_FALSE, glm::value_ptr(proj));
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.particles.size() * sizeof(render::Particle)),
                 f.particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.particles.size()));
    triangles_ += 2 * static_cast<long long>(f.particles.size());
    return 1;
}

}  // namespace app
