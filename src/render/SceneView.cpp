/*
 * Turns the scene tree into plain draw lists for one frame. Gather reads the sky material, walks
 * the active objects for meshes, particles, trails, cameras and shake, ages the break bursts, and
 * works out the camera last, from what the walk found. GatherStage uses the same walk for a single
 * off-screen stage with a backdrop, light and camera of its own. The two share the walk's working
 * members, so GatherStage sets the camera list aside and raises inStage_ while it runs.
 */
#include "render/SceneView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/graphics/MaterialHandle.h"
#include "platform/graphics/ParticleEmitter.h"
#include "platform/graphics/RenderView.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShakeSource.h"
#include "platform/graphics/TrailView.h"
#include "presentation/CameraRig.h"
#include "presentation/OutRenderManager.h"

namespace render {

namespace {

glm::vec4 ToVec(const platform::Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}

bool Has(const std::string& s, const char* w) {
    return s.find(w) != std::string::npos;
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The sky material: the one named like a sky, or any that carries the sky's properties.
const platform::Material* FindSky(const platform::MaterialLibrary* lib) {
    if (!lib) return nullptr;
    const platform::Material* any = nullptr;
    for (const auto& [name, handle] : lib->all()) {
        const platform::Material* m = handle.get();
        if (!m) continue;
        const std::string n = Lower(name);
        if (Has(n, "sky")) return m;
        // Only the first such material is remembered, and the search goes on, since a later name
        // may still match.
        if (!any && m->floats.count("_ChangeSpace1")) any = m;
    }
    return any;
}

}  // namespace

// Picks the mesh for a draw kind and always writes style, which starts as the variant without its
// sign. A variant of -6 gives style 6 and, for a meteorite, shape 6 % 4 = 2; for a planet, 18
// wraps to style 2.
MeshKind SceneView::KindOf(platform::DrawKind kind, int variant, float& style) {
    const int v = variant < 0 ? -variant : variant;
    style = static_cast<float>(v);
    switch (kind) {
        case platform::DrawKind::Meteorite:
            // Needs the four meteorite values to stay next to each other in MeshKind.
            return static_cast<MeshKind>(static_cast<int>(MeshKind::Meteorite0) + v % 4);
        case platform::DrawKind::GoldMeteorite:
            return MeshKind::GoldMeteorite;
        case platform::DrawKind::Planet:
            style = static_cast<float>(v % 16);
            return MeshKind::Planet;
        case platform::DrawKind::BackgroundPlanet:
            return MeshKind::BackgroundPlanet;
        case platform::DrawKind::Cave:
            return MeshKind::Cave;
        case platform::DrawKind::Fragment:
            return MeshKind::Fragment;
        case platform::DrawKind::Cube:
            return MeshKind::Cube;
        case platform::DrawKind::Cylinder:
            return MeshKind::Cylinder;
        case platform::DrawKind::Cone:
            return MeshKind::Cone;
        // Walk deals with Hidden and Halo before it calls this, so in practice only Sphere gets
        // here from there.
        case platform::DrawKind::Sphere:
        case platform::DrawKind::Hidden:
        case platform::DrawKind::Halo:
            break;
    }
    return MeshKind::Sphere;
}

// Moves the strips to a pool so Walk can reuse the memory of their vectors. It must run before
// RenderFrame::Clear, which would destroy them.
void SceneView::KeepTrails(RenderFrame& out) {
    for (TrailStrip& t : out.trails) spareTrails_.push_back(std::move(t));
    out.trails.clear();
}

void SceneView::Gather(const platform::Scene* scene, double elapsed, float realDt, RenderFrame& out) {
    KeepTrails(out);
    out.Clear();
    out.time = static_cast<float>(elapsed);
    // Without a scene the lists are empty, but the sky and camera keep what the frame held before,
    // as Clear does not touch them.
    if (!scene) return;
    if (const platform::Material* sky = FindSky(scene->services().materials)) {
        auto color = [&](const char* name, glm::vec4 fallback) {
            const auto it = sky->colors.find(name);
            return it == sky->colors.end() ? fallback : ToVec(it->second);
        };
        auto number = [&](const std::string& name, float fallback) {
            const auto it = sky->floats.find(name);
            return it == sky->floats.end() ? fallback : it->second;
        };
        // A colour the material lacks keeps the frame's present value, while the missing numbers
        // below fall back to fixed ones: weight 1 for the first space and 0 for the other four.
        out.sky.skyColor = color("_SkyColor", out.sky.skyColor);
        out.sky.spaceColor = color("_SpaceColor", out.sky.spaceColor);
        out.sky.changeSpace1 = number("_ChangeSpace1", 0.0f);
        for (int i = 0; i < 5; ++i) {
            out.sky.selectSpace[static_cast<size_t>(i)] =
                number("_SelectSpace" + std::to_string(i), i == 0 ? 1.0f : 0.0f);
        }
    }
    views_.clear();
    rig_ = nullptr;
    seenBursts_.clear();
    // Taken before the walk, which compares each object with these two in order to skip them.
    stages_[0] = OutRenderManager::instance ? OutRenderManager::instance->LuckyBox : nullptr;
    stages_[1] = OutRenderManager::instance ? OutRenderManager::instance->ChestRoom : nullptr;
    const platform::Time* time = scene->services().time;
    // Bursts age in game time and stand still when the time scale is 0; the camera blend gets real
    // time instead.
    const float gameDt = realDt * (time ? time->timeScale() : 1.0f);
    shake_ = glm::vec3(0.0f);
    for (const auto& root : scene->roots()) Walk(*root, out);
    // Bursts that stopped showing start afresh next time; the others age.
    for (auto it = bursts_.begin(); it != bursts_.end();) {
        // Keys are only compared here, not followed, so the entry of an object that no longer
        // exists can still be erased.
        if (std::find(seenBursts_.begin(), seenBursts_.end(), it->first) == seenBursts_.end()) {
            it = bursts_.erase(it);
        } else {
            // Aged after the walk has drawn it, so a new burst shows its first frame at age 0.
            it->second += gameDt;
            ++it;
        }
    }
    // Must follow the walk, which fills views_, rig_ and shake_.
    UpdateCamera(*scene, realDt, out);
}

// Gathers one stage and returns false when it is missing, inactive or has no camera. In the last
// case the lists are already filled but the frame's camera is not set, so callers must go by the
// result.
bool SceneView::GatherStage(const platform::SceneObject* stage, double elapsed, RenderFrame& out) {
    KeepTrails(out);
    out.Clear();
    out.time = static_cast<float>(elapsed);
    if (!stage || !stage->activeInHierarchy()) return false;
    // A room of its own: a dim backdrop instead of the play's sky.
    out.sky.skyColor = {0.16f, 0.1f, 0.3f, 1.0f};
    out.sky.spaceColor = {0.04f, 0.02f, 0.1f, 1.0f};
    out.sky.changeSpace1 = 0.0f;
    // Parks the main scene's cameras in stageViews_ while the walk fills views_; the second swap
    // puts them back, also when no camera was found.
    std::swap(views_, stageViews_);
    views_.clear();
    // Lets Walk enter the stage, which it would otherwise skip as one of stages_.
    inStage_ = true;
    Walk(*stage, out);
    inStage_ = false;
    const platform::RenderView* camera = views_.empty() ? nullptr : views_.front();
    std::swap(views_, stageViews_);
    if (!camera) return false;
    const glm::mat4 w = camera->gameObject().node().WorldMatrix();
    // The axes are normalised so that scale on the camera's node or its parents does not stretch
    // the picture.
    glm::mat4 camToWorld(glm::mat3(glm::normalize(glm::vec3(w[0])), glm::normalize(glm::vec3(w[1])),
                                   glm::normalize(glm::vec3(w[2]))));
    camToWorld[3] = w[3];
    // Flipping z takes the game's forward +Z to GL's -Z: a point 5 units ahead of the camera ends
    // up at z = -5.
    out.camera.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
    out.camera.position = glm::vec3(w[3]);
    out.camera.fovYDegrees = camera->fieldOfView;
    out.camera.nearClip = camera->nearClip;
    out.camera.farClip = std::min(camera->farClip, 200.0f);
    // Lit from the front and above, as seen from the stage's camera.
    out.lightDirection = glm::normalize(glm::vec3(w[2]) * -0.6f + glm::vec3(0.3f, 0.9f, 0.0f));
    return true;
}

void SceneView::Walk(const platform::SceneObject& object, RenderFrame& out) {
    // Returning here also leaves out the children, so an inactive object hides everything below
    // it.
    if (!object.activeSelf()) return;
    if (!inStage_ && (&object == stages_[0] || &object == stages_[1])) return;
    for (const auto& c : object.components()) {
        // Each continue in this loop skips one component only; the object's children are still
        // walked afterwards.
        if (!c->enabled()) continue;
        const platform::Component* comp = c.get();
        if (const auto* r = dynamic_cast<const platform::Renderer*>(comp)) {
            // Set-end markers are invisible by design.
            if (r->kind == platform::DrawKind::Hidden) continue;
            const platform::MaterialHandle& mat = r->sharedMaterial;
            if (r->kind == platform::DrawKind::Halo) {
                // A halo is light, not a body: one soft camera-facing sprite.
                Particle q;
                q.position = object.node().position();
                q.size = object.node().lossyScale().x * 0.75f;
                q.color = mat.valid() && mat.HasColor("_BaseColor") ? ToVec(mat.GetColor("_BaseColor"))
                                                                    : glm::vec4(1.0f, 0.85f, 0.4f, 0.6f);
                // The cap keeps a halo partly see-through even when its material is opaque.
                q.color.a = std::min(q.color.a, 0.7f);
                out.particles.push_back(q);
                continue;
            }
            MeshInstance inst;
            const MeshKind kind = KindOf(r->kind, r->variant, inst.style);
            if (const auto* burst = object.GetComponent<platform::ParticleEmitter>()) {
                // A renderer on an emitter draws its particles as meshes: the fragments of a break,
                // in the broken target's material.
                AddMeshParticles(*burst, kind, mat, out);
                continue;
            }
            if (kind == MeshKind::Fragment) {
                // A break effect: the target flies apart into shards over the effect's life.
                inst.model = object.node().WorldMatrix();
                inst.color = mat.valid() && mat.HasColor("_BaseColor") ? ToVec(mat.GetColor("_BaseColor"))
                                                                       : glm::vec4(0.7f);
                AddBurst(object, inst, out);
                continue;
            }
            inst.model = object.node().WorldMatrix();
            inst.color = mat.valid() && mat.HasColor("_BaseColor") ? ToVec(mat.GetColor("_BaseColor"))
                                                                   : glm::vec4(0.8f);
            inst.emissive = mat.valid() ? std::clamp(mat.GetFloat("_Emission"), 0.0f, 1.0f) : 0.0f;
            const bool additive = r->blend == platform::BlendMode::Additive;
            // Additive meshes count as fully self-lit whatever their material says, and go to the
            // separate glow list.
            if (additive) inst.emissive = 1.0f;
            auto& list = additive ? out.glowMeshes : out.meshes;
            list[static_cast<size_t>(kind)].push_back(inst);
            // A few of the sixteen boss planets wear rings, which tells them apart at a glance.
            if (kind == MeshKind::Planet && r->ringed) {
                MeshInstance ring = inst;
                // The tilt of 0.45 radians, about 26 degrees, is applied in the planet's own
                // space, so the ring follows its turning and scale.
                ring.model = inst.model * glm::rotate(glm::mat4(1.0f), 0.45f, glm::vec3(1.0f, 0.0f, 0.3f));
                ring.color = glm::mix(inst.color, glm::vec4(0.95f, 0.9f, 0.8f, 1.0f), 0.6f);
                list[static_cast<size_t>(MeshKind::PlanetRing)].push_back(ring);
            }
        } else if (const auto* e = dynamic_cast<const platform::ParticleEmitter*>(comp)) {
            // An enabled Renderer on the same object decides how the particles look, so they are
            // not added again as sprites.
            if (const auto* r = object.GetComponent<platform::Renderer>(); r && r->enabled()) continue;
            for (const auto& p : e->particles()) {
                // A particle without a lifetime counts as fully aged; its alpha becomes 0 and the
                // test below drops it.
                const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
                Particle q;
                q.position = p.position;
                // Halfway through its life a particle has 75% of its starting sprite size and 25%
                // of its alpha.
                q.size = p.size * 0.5f * (1.0f - 0.5f * life);
                q.color = ToVec(p.color);
                q.color.a *= (1.0f - life) * (1.0f - life);
                if (q.color.a > 0.003f && q.size > 0.0f) out.particles.push_back(q);
            }
        } else if (const auto* t = dynamic_cast<const platform::TrailView*>(comp)) {
            const auto& pts = t->points();
            // A strip needs at least two points to have any length.
            if (pts.size() < 2) continue;
            TrailStrip strip;
            // A cleared vector keeps its capacity, so a reused strip seldom has to allocate.
            if (!spareTrails_.empty()) {
                strip = std::move(spareTrails_.back());
                spareTrails_.pop_back();
                strip.points.clear();
                strip.colors.clear();
            }
            strip.width = t->width * t->widthScale;
            const float life = t->time > 0.0f ? t->time : 1.0f;
            for (const auto& p : pts) {
                strip.points.push_back(p.position);
                // The colour follows each point's age: 0.3 seconds on a trail of 1.2 samples the
                // gradient at 0.25.
                glm::vec4 col = ToVec(t->colorGradient.Evaluate(std::clamp(p.age / life, 0.0f, 1.0f)));
                strip.colors.push_back(col);
            }
            out.trails.push_back(std::move(strip));
        } else if (const auto* v = dynamic_cast<const platform::RenderView*>(comp)) {
            views_.push_back(v);
        } else if (const auto* sh = dynamic_cast<const platform::ShakeSource*>(comp)) {
            // Offsets add up, so several sources can shake the view at once.
            shake_ += sh->Offset();
        } else if (const auto* rig = dynamic_cast<const CameraRig*>(comp)) {
            rig_ = rig;
        }
    }
    for (const auto& child : object.children()) Walk(*child, out);
}

void SceneView::AddBurst(const platform::SceneObject& object, const MeshInstance& at, RenderFrame& out) {
    // try_emplace leaves an existing age alone and starts a new burst at 0.
    const auto it = bursts_.try_emplace(&object, 0.0f).first;
    // The list holds each object once, even if it carries several fragment renderers.
    if (std::find(seenBursts_.begin(), seenBursts_.end(), &object) == seenBursts_.end())
        seenBursts_.push_back(&object);
    const float t = it->second;  // seconds of game time since the effect appeared
    constexpr int kShards = 14;
    for (int i = 0; i < kShards; ++i) {
        // Fixed directions per shard (a spiral over the sphere) so a burst never flickers.
        const float fi = static_cast<float>(i) + 0.5f;
        // z steps evenly from about 0.93 down to -0.93 while the angle turns some 137.5 degrees
        // per shard, which spreads the shards over the sphere.
        const float z = 1.0f - 2.0f * fi / kShards;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float a = fi * 2.39996f;
        const glm::vec3 dir(r * std::cos(a), r * std::sin(a), z);
        const float speed = 0.9f + 0.5f * std::fmod(fi * 0.618f, 1.0f);
        // Shards start 0.2 from the centre, fly out quickly and slow down; with speed 1 they
        // approach 1.3.
        const float reach = 0.2f + speed * (1.0f - std::exp(-t * 2.5f)) * 1.1f;
        // Shards have shrunk to nothing after 1.3 seconds. The entry in bursts_ stays while the
        // object shows, so the burst does not start over.
        const float size = (0.2f - 0.07f * std::fmod(fi * 0.37f, 1.0f)) * std::max(0.0f, 1.0f - t / 1.3f);
        if (size <= 0.0f) continue;
        MeshInstance shard = at;
        // The target's matrix comes first, so reach and size are in its own units: one twice as
        // large throws its shards twice as far.
        shard.model = at.model * glm::translate(glm::mat4(1.0f), dir * reach) *
                      glm::rotate(glm::mat4(1.0f), t * (3.0f + speed * 4.0f) + fi,
                                  glm::normalize(dir + glm::vec3(0.3f, 0.7f, 0.1f))) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(size));
        shard.style = static_cast<float>(i % 7);
        out.meshes[static_cast<size_t>(MeshKind::Fragment)].push_back(shard);
    }
    // A flash of dust light at the start of the break.
    if (t < 0.35f) {
        Particle flash;
        flash.position = glm::vec3(at.model[3]);
        flash.size = glm::length(glm::vec3(at.model[0])) * (0.6f + t * 2.0f);
        // The colour is lifted toward white, and the alpha falls from 0.8 to 0 over the 0.35
        // seconds.
        flash.color = glm::vec4(glm::vec3(at.color) * 0.6f + 0.4f, 0.8f * (1.0f - t / 0.35f));
        out.particles.push_back(flash);
    }
}

void SceneView::AddMeshParticles(const platform::ParticleEmitter& e, MeshKind kind,
                                 const platform::MaterialHandle& mat, RenderFrame& out) {
    glm::vec4 colour =
        mat.valid() && mat.HasColor("_BaseColor") ? ToVec(mat.GetColor("_BaseColor")) : glm::vec4(0.7f);
    // Shards vanish by shrinking, not by fading, so the material's alpha is dropped.
    colour.a = 1.0f;
    // A rock's own mesh would be too round for a shard: meteorite materials break into fragments.
    if (kind != MeshKind::Cube && kind != MeshKind::Sphere) kind = MeshKind::Fragment;
    uint32_t n = 0;
    for (const auto& p : e.particles()) {
        const float life = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float size = p.size * (1.0f - life * life);
        if (size <= 0.0f) continue;
        // Each shard tumbles about its own axis, fixed by its index so it does not flicker.
        ++n;
        const glm::vec3 axis =
            glm::normalize(glm::vec3(std::sin(n * 1.7f), std::cos(n * 2.3f), std::sin(n * 0.9f) + 0.2f));
        MeshInstance inst;
        // Positions are used as they are, without the emitter's matrix, and so count as world
        // positions.
        inst.model = glm::translate(glm::mat4(1.0f), p.position) *
                     glm::rotate(glm::mat4(1.0f), p.age * 6.0f + static_cast<float>(n), axis) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(size));
        inst.color = colour;
        inst.style = static_cast<float>(n % 7);
        out.meshes[static_cast<size_t>(kind)].push_back(inst);
    }
}

void SceneView::UpdateCamera(const platform::Scene& /*scene*/, float realDt, RenderFrame& out) {
    if (rig_ && rig_->live()) {
        // The game's main camera: it already blends and shakes, and the interface places pop-ups
        // with the same pose, so the picture and the numbers agree.
        const CameraRig::Pose& p = rig_->pose();
        glm::mat4 camToWorld(p.rotation);
        camToWorld[3] = glm::vec4(p.position, 1.0f);
        out.camera.view =
            glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
        out.camera.position = p.position;
        out.camera.fovYDegrees = p.fieldOfView;
        out.camera.nearClip = rig_->live()->nearClip;
        // The cap limits the depth range, however far the camera itself is set to see.
        out.camera.farClip = std::min(rig_->live()->farClip, 20000.0f);
        return;
    }
    candidates_.clear();
    for (const auto* v : views_) candidates_.push_back(const_cast<platform::RenderView*>(v));
    const platform::RenderView* live = platform::RenderView::SelectLive(candidates_);
    if (live) {
        const glm::mat4 w = live->gameObject().node().WorldMatrix();
        const glm::vec3 target(w[3]);
        const glm::mat3 r(glm::normalize(glm::vec3(w[0])), glm::normalize(glm::vec3(w[1])),
                          glm::normalize(glm::vec3(w[2])));
        const glm::quat targetRot = glm::quat_cast(r);
        // The first camera found is taken at once, with no blend, as there is no earlier pose to
        // start from.
        if (!havePose_) {
            pos_ = fromPos_ = target;
            rot_ = fromRot_ = targetRot;
            fov_ = fromFov_ = live->fieldOfView;
            havePose_ = true;
            blend_ = 1.0f;
        } else if (live != live_) {
            // A new set-up: blend from wherever the camera is now, so a switch mid-blend stays smooth.
            fromPos_ = pos_;
            fromRot_ = rot_;
            fromFov_ = fov_;
            blend_ = 0.0f;
        }
        live_ = live;
        blend_ = std::min(1.0f, blend_ + realDt / kBlendSeconds);
        // Eases both ends of the blend: a quarter of the way through, t is only about 0.16. At 1
        // the pose equals the target, so the view then follows a moving camera exactly.
        const float t = blend_ * blend_ * (3.0f - 2.0f * blend_);
        pos_ = glm::mix(fromPos_, target, t);
        rot_ = glm::slerp(fromRot_, targetRot, t);
        fov_ = fromFov_ + (live->fieldOfView - fromFov_) * t;
        // The clip planes switch at once; only position, rotation and field of view are blended.
        out.camera.nearClip = live->nearClip;
        out.camera.farClip = std::min(live->farClip, 20000.0f);
    } else if (!havePose_) {
        // Used until a first camera is found. havePose_ stays false, so that camera is still taken
        // without a blend; once there has been one, losing it holds the last pose.
        pos_ = glm::vec3(0.0f, 3.0f, -12.0f);
        rot_ = glm::quat(1, 0, 0, 0);
    }
    // The shake goes into the eye only, not into pos_, so a later blend does not start from a
    // shaken position.
    const glm::vec3 eye = pos_ + shake_;
    // Camera-to-world is rotation then translation; its inverse, with z flipped, is GL's view.
    glm::mat4 camToWorld = glm::mat4_cast(rot_);
    camToWorld[3] = glm::vec4(eye, 1.0f);
    out.camera.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
    out.camera.position = eye;
    out.camera.fovYDegrees = fov_;
}

}  // namespace render
