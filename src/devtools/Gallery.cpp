/*
 * Fills a render frame with a fixed arrangement of the game's meshes, particles and a trail,
 * without running any play. RingedPlanetStyles() reads from a loaded scene which planet styles
 * carry a ring, and BuildGallery() uses those flags for its grid. The page number changes the
 * time, sky and planet tints, while the layout stays the same.
 */
#include "devtools/Gallery.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/graphics/Renderer.h"

namespace devtools {

namespace {

// Scale applies first, then the turn, then the move, so `p` is the final position whatever the
// other two are. `yaw` is in radians about a slightly tilted axis.
render::MeshInstance At(glm::vec3 p, float scale, glm::vec4 colour, float style = 0.0f, float yaw = 0.0f) {
    render::MeshInstance m;
    m.model = glm::translate(glm::mat4(1.0f), p) *
              glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0.3f, 1.0f, 0.1f)) *
              glm::scale(glm::mat4(1.0f), glm::vec3(scale));
    m.color = colour;
    m.style = style;
    return m;
}

}  // namespace

RingedStyles RingedPlanetStyles(const platform::Scene* scene) {
    RingedStyles ringed{};
    if (!scene) return ringed;
    for (const auto& root : scene->roots()) {
        std::vector<platform::Renderer*> renderers;
        root->GetComponentsInChildren(renderers, true);
        for (const platform::Renderer* r : renderers) {
            if (r->kind != platform::DrawKind::Planet || !r->ringed) continue;
            // Folds the variant into 0 to 15: -18 becomes 18, then 2. The sign is dropped first
            // because % keeps it in C++, and a negative index would result. One ringed renderer is
            // enough to mark a style.
            ringed[static_cast<size_t>((r->variant < 0 ? -r->variant : r->variant) % 16)] = true;
        }
    }
    return ringed;
}

void BuildGallery(render::RenderFrame& f, int page, const RingedStyles& ringed) {
    // Empties the frame first, since everything below is appended.
    f.Clear();
    f.time = 2.0f + static_cast<float>(page);
    f.sky.changeSpace1 = page == 0 ? 0.0f : 1.0f;
    f.sky.selectSpace = {0, 0, 0, 0, 0};
    // Gives full weight to one of the five skies: page 7 selects index 2. The page must not be
    // negative.
    f.sky.selectSpace[static_cast<size_t>(page % 5)] = 1.0f;
    f.sky.spaceColor = glm::vec4(0.08f + 0.04f * page, 0.05f, 0.18f, 1.0f);
    // Stand where the game's cameras stand: on +Z looking down -Z, the light behind.
    const glm::vec3 eye(0.0f, 2.0f, 26.0f);
    f.camera.position = eye;
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1.0f), eye) * glm::rotate(glm::mat4(1.0f), 3.14159265f, glm::vec3(0, 1, 0));
    // The half turn puts the scene on the camera's +Z, and the flip moves it to -Z: the world
    // origin ends up at z = -26 in view space. World +X becomes view -X along the way.
    f.camera.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camToWorld);
    f.camera.fovYDegrees = 60.0f;

    // Sixteen boss planets in a 4 x 4 grid, the ringed ones with their ring.
    const glm::vec4 tints[4] = {
        {0.9f, 0.5f, 0.3f, 1}, {0.3f, 0.6f, 0.9f, 1}, {0.6f, 0.9f, 0.4f, 1}, {0.8f, 0.4f, 0.9f, 1}};
    // `i` is the grid cell, the style and the index into `ringed`. Cell 6 is column 2, row 1, at x
    // = 2.5 and y = 7.8.
    for (int i = 0; i < 16; ++i) {
        const float x = -7.5f + 5.0f * static_cast<float>(i % 4);
        const float y = 12.0f - 4.2f * static_cast<float>(i / 4);
        f.of(render::MeshKind::Planet)
            .push_back(At({x, y, 0}, 3.6f, tints[(i + page) % 4], static_cast<float>(i), 0.4f * i));
        // The ring repeats the planet's position, scale and turn so that the two stay aligned.
        if (ringed[static_cast<size_t>(i)])
            f.of(render::MeshKind::PlanetRing)
                .push_back(At({x, y, 0}, 3.6f, {0.9f, 0.8f, 0.6f, 1}, 0, 0.4f * i));
    }
    // Rocks, gold and fragments in the foreground row.
    for (int i = 0; i < 4; ++i) {
        // Relies on four meteorite kinds having consecutive enum values from Meteorite0.
        f.of(static_cast<render::MeshKind>(static_cast<int>(render::MeshKind::Meteorite0) + i))
            .push_back(At({-7.5f + 5.0f * i, -5.5f, 3.0f}, 3.0f, {0.55f, 0.45f, 0.4f, 1},
                          static_cast<float>(i), 0.7f * i));
    }
    f.of(render::MeshKind::GoldMeteorite).push_back(At({-5.0f, -9.5f, 3.0f}, 3.2f, {1, 1, 1, 1}, 0, 1.0f));
    f.of(render::MeshKind::Cave).push_back(At({3.5f, -11.0f, 2.0f}, 6.0f, {0.4f, 0.35f, 0.5f, 1}, 0, 0.2f));
    // Twelve steps of 0.52 radians make 6.24, just short of a full circle.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.52f;
        f.of(render::MeshKind::Fragment)
            .push_back(At({-9.0f + std::cos(a) * 1.6f, -10.0f + std::sin(a) * 1.6f, 4.0f}, 0.7f,
                          {0.6f, 0.5f, 0.45f, 1}, 0, a));
    }
    // Beam: a glowing core with particles and a trail.
    render::MeshInstance core = At({6.0f, -6.5f, -5.0f}, 1.0f, {0.5f, 0.9f, 1.0f, 1}, 0, 0.0f);
    // Replaces the matrix from At(), which can only scale evenly; the core is stretched to 2 along
    // Y.
    core.model = glm::translate(glm::mat4(1.0f), glm::vec3(6.0f, -8.0f, 5.0f)) *
                 glm::scale(glm::mat4(1.0f), glm::vec3(0.6f, 2.0f, 0.6f));
    core.emissive = 1.0f;
    f.glowMeshes[static_cast<size_t>(render::MeshKind::Cylinder)].push_back(core);
    for (int i = 0; i < 80; ++i) {
        render::Particle p;
        // Each particle turns further, moves outward and rises, giving a spiral from radius 0.2 to
        // 1.78 and from y = -8 to -4.05.
        const float a = static_cast<float>(i) * 2.39996f;
        const float r = 0.2f + 0.02f * static_cast<float>(i);
        p.position = glm::vec3(6.0f + std::cos(a) * r, -8.0f + 0.05f * i, 5.0f + std::sin(a) * r);
        p.size = 0.35f;
        p.color = glm::vec4(0.4f, 0.8f, 1.0f, 0.8f);
        f.particles.push_back(p);
    }
    render::TrailStrip t;
    t.width = 0.8f;
    for (int i = 0; i < 24; ++i) {
        // Points and colours are added in pairs, one colour per point. Alpha falls from 1 at the
        // first point to 1/24 at the last.
        t.points.push_back({8.5f - 0.5f * std::sin(i * 0.3f), -4.0f - 0.3f * i, 5.0f});
        t.colors.push_back(glm::vec4(1.0f, 0.6f, 0.2f, 1.0f - i / 24.0f));
    }
    f.trails.push_back(t);
}

}  // namespace devtools
