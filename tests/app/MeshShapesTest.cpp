#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <set>
#include <tuple>

#include "app/MeshShapes.h"

namespace {

using app::MeshData;
using render::MeshKind;

glm::vec3 Position(const MeshData& m, size_t vertex) {
    return {m.vertices[vertex * 6], m.vertices[vertex * 6 + 1], m.vertices[vertex * 6 + 2]};
}

// The distance from the centre to a mesh's surface along a direction (0 when the ray misses).
float SurfaceAlong(const MeshData& m, const glm::vec3& d) {
    float best = 0.0f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = Position(m, m.indices[i]), b = Position(m, m.indices[i + 1]),
                        c = Position(m, m.indices[i + 2]);
        const glm::vec3 e1 = b - a, e2 = c - a, h = glm::cross(d, e2);
        const float det = glm::dot(e1, h);
        if (std::fabs(det) < 1e-12f) continue;
        const float u = glm::dot(-a, h) / det;
        const glm::vec3 q = glm::cross(-a, e1);
        const float v = glm::dot(d, q) / det;
        if (u < -1e-5f || v < -1e-5f || u + v > 1.0f + 1e-5f) continue;
        best = std::max(best, glm::dot(e2, q) / det);
    }
    return best;
}

// Whether a mesh is one closed shell wound one way: every edge between corners at distinct places
// is crossed once in each direction by the faces on either side of it. A gap or a face turned over
// breaks it.
bool ClosedAndWoundAlike(const MeshData& m) {
    using Corner = std::tuple<float, float, float>;
    std::map<std::pair<Corner, Corner>, int> edges;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            const glm::vec3 a = Position(m, m.indices[i + k]), b = Position(m, m.indices[i + (k + 1) % 3]);
            ++edges[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
        }
    }
    return std::all_of(edges.begin(), edges.end(), [&](const auto& e) {
        const auto back = edges.find({e.first.second, e.first.first});
        return e.second == 1 && back != edges.end() && back->second == 1;
    });
}

// A far body switches between its levels as it moves: they must be one shape, or the body would
// jump. Every corner of a coarser level is a corner of the full mesh, at the same place, and every
// level is a closed shell.
TEST(MeshShapes, EveryLevelOfABodyKeepsItsCornersWhereTheFullMeshHasThem) {
    const app::MeshSet set = app::BuildMeshes();
    int withLevels = 0;
    for (size_t k = 0; k < set.size(); ++k) {
        const app::MeshLevels& m = set[k];
        ASSERT_FALSE(m.levels.empty());
        ASSERT_EQ(m.error.size(), m.levels.size());
        if (m.levels.size() < 2) continue;
        ++withLevels;
        SCOPED_TRACE("mesh kind " + std::to_string(k));
        std::set<std::tuple<float, float, float>> full;
        for (size_t v = 0; v < m.levels[0].vertices.size() / 6; ++v) {
            const glm::vec3 p = Position(m.levels[0], v);
            full.emplace(p.x, p.y, p.z);
        }
        for (size_t level = 1; level < m.levels.size(); ++level) {
            const MeshData& coarse = m.levels[level];
            for (size_t v = 0; v < coarse.vertices.size() / 6; ++v) {
                const glm::vec3 p = Position(coarse, v);
                ASSERT_TRUE(full.count({p.x, p.y, p.z})) << "level " << level << " corner " << v;
            }
            // Fewer triangles each, down to the icosahedron's twenty, and further from the full one.
            EXPECT_LT(coarse.indices.size(), m.levels[level - 1].indices.size());
            EXPECT_GT(m.error[level], m.error[level - 1]) << "level " << level;
            EXPECT_TRUE(ClosedAndWoundAlike(coarse)) << "level " << level;
        }
        EXPECT_EQ(m.levels.back().indices.size(), 60u);
        EXPECT_GT(m.radius, 0.3f);
        EXPECT_LT(m.radius, 1.0f);
    }
    // The rocks, the planets, the caves and the plain sphere; the break shards are split no times.
    EXPECT_EQ(withLevels, 9);
    EXPECT_EQ(set[static_cast<size_t>(MeshKind::Fragment)].levels.size(), 1u);
    EXPECT_EQ(set[static_cast<size_t>(MeshKind::Cube)].levels.size(), 1u);
}

// The error a level claims bounds how far its surface really lies from the full mesh's, measured
// along rays between the corners, for a smooth rock, a faceted one, a cave and a sphere.
TEST(MeshShapes, ALevelsSurfaceStaysWithinItsErrorOfTheFullMesh) {
    const app::MeshSet set = app::BuildMeshes();
    for (const MeshKind kind :
         {MeshKind::Meteorite1, MeshKind::GoldMeteorite, MeshKind::Cave, MeshKind::Sphere}) {
        const app::MeshLevels& m = set[static_cast<size_t>(kind)];
        for (size_t level = 1; level < m.levels.size(); ++level) {
            float worst = 0.0f;
            // A spiral of directions over the sphere, most of them between corners.
            constexpr int kRays = 400;
            for (int i = 0; i < kRays; ++i) {
                const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kRays;
                const float r = std::sqrt(1.0f - z * z), a = static_cast<float>(i) * 2.39996f;
                const glm::vec3 d(r * std::cos(a), r * std::sin(a), z);
                worst = std::max(worst,
                                 std::fabs(SurfaceAlong(m.levels[level], d) - SurfaceAlong(m.levels[0], d)));
            }
            // A few per cent for the rays' own rounding between the corners the error was taken at.
            EXPECT_LE(worst, m.error[level] * 1.05f + 1e-4f)
                << "kind " << static_cast<int>(kind) << " level " << level;
        }
    }
}

TEST(MeshShapes, ALevelIsChosenByTheSizeABodyShowsOnScreen) {
    const app::MeshSet set = app::BuildMeshes();
    const app::MeshLevels& rock = set[static_cast<size_t>(MeshKind::Meteorite0)];
    const app::MeshLevels& planet = set[static_cast<size_t>(MeshKind::Planet)];
    // The depth at which a body of the given stretch shows its level's error as `share` of the
    // error allowed.
    auto depthFor = [](const app::MeshLevels& m, size_t level, float scale, float pixelsPerUnit,
                       float share) {
        return m.error[level] * scale * pixelsPerUnit / (share * app::kDetailErrorPx);
    };
    const float ppu = 830.0f;  // a 60-degree view, 960 pixels tall
    struct Case {
        const app::MeshLevels* mesh;
        float scale, clipW, pixelsPerUnit;
        int level;
    };
    const Case cases[] = {
        {&rock, 1.0f, 1000.0f, ppu, static_cast<int>(rock.levels.size()) - 1},  // a speck: the coarsest
        {&rock, 1.0f, depthFor(rock, 1, 1.0f, ppu, 1.01f), ppu, 0},  // level 1 just beyond the error allowed
        {&rock, 1.0f, depthFor(rock, 1, 1.0f, ppu, 0.99f), ppu, 1},  // just within
        {&rock, 2.0f, depthFor(rock, 1, 1.0f, ppu, 0.99f), ppu, 0},  // the same place, twice the size
        {&rock, 1.0f, depthFor(rock, 1, 1.0f, ppu, 0.99f), 2.0f * ppu, 0},  // on a screen twice as tall
        {&planet, 30.0f, 20.0f, ppu, 1},    // a boss planet filling the view keeps all but its finest split
        {&planet, 1.0f, 60.0f, ppu, 4},     // a far one, 14 pixels across
        {&planet, 30.0f, 14.0f, ppu, 0},    // the eye inside it
        {&planet, 30.0f, -300.0f, ppu, 0},  // behind the eye
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::DetailLevel(*c.mesh, c.scale, c.clipW, c.pixelsPerUnit), c.level)
            << "scale " << c.scale << " at " << c.clipW << ", " << c.pixelsPerUnit << " px per unit";
    }
}

// What the GL draws of one triangle: whether it is clockwise on screen (the front) and whether it
// covers the centre of any pixel of the viewport. Corners in window pixels.
struct Drawn {
    bool front = false, covers = false;
};
Drawn WhatTheGlDraws(glm::vec2 a, glm::vec2 b, glm::vec2 c, int width, int height) {
    Drawn d;
    const auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const float area = edge(a, b, c);
    d.front = area < 0.0f;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))) - 1);
    const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))) - 1);
    const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
    for (int y = y0; y <= y1 && !d.covers; ++y) {
        for (int x = x0; x <= x1 && !d.covers; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float e0 = edge(a, b, p), e1 = edge(b, c, p), e2 = edge(c, a, p);
            d.covers = area != 0.0f && (area > 0.0f ? e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f
                                                    : e0 <= 0.0f && e1 <= 0.0f && e2 <= 0.0f);
        }
    }
    return d;
}

// A body sent alone keeps every triangle the GL would draw, checked against a rasterisation of
// each triangle's pixel centres, and leaves out the rest it can: the faces turned away, those off
// screen and those between pixel centres. The game's view matrix mirrors the world (+Z forward),
// so the winding test must take the view's handedness as well as the body's.
TEST(MeshShapes, ABodySentAloneKeepsEveryTriangleTheGlWouldDraw) {
    const app::MeshSet set = app::BuildMeshes();
    const int width = 540, height = 960;
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));  // eye at 0, +Z ahead
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), float(width) / float(height), 0.3f, 500.0f);
    const glm::mat4 viewProj = proj * view;
    const app::BodyView seen =
        app::BodyView::Of(viewProj, view, glm::vec3(0.0f), glm::vec4(0, 0, width, height));
    struct Case {
        const char* what;
        MeshKind kind;
        glm::mat4 model;
        bool cullBack;
        double mostKept;  // of the triangles
    };
    const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 12.0f));
    const Case cases[] = {
        {"a rock ahead", MeshKind::Meteorite1,
         glm::scale(glm::rotate(ahead, 0.7f, glm::vec3(0.3f, 1.0f, 0.2f)), glm::vec3(6.0f)), true, 0.6},
        {"a mirrored rock", MeshKind::Meteorite1, glm::scale(ahead, glm::vec3(-6.0f, 6.0f, 6.0f)), true, 0.6},
        {"a cave cut by the left edge", MeshKind::Cave,
         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(-8.0f, 0.0f, 10.0f)), glm::vec3(12.0f)), true,
         0.45},
        {"a far rock", MeshKind::Meteorite0,
         glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 300.0f)), glm::vec3(4.0f)), true,
         0.35},
        {"both sides of a sphere", MeshKind::Sphere, glm::scale(ahead, glm::vec3(5.0f)), false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::MeshLevels& m = set[static_cast<size_t>(c.kind)];
        app::CullMesh mesh = app::CullMesh::From(m.levels[0]);
        mesh.radius = m.radius;
        app::TriangleCuller culler;
        const std::vector<uint16_t>& shown = culler.Shown(mesh, c.model, seen, c.cullBack);
        std::set<std::tuple<uint16_t, uint16_t, uint16_t>> kept;
        for (size_t i = 0; i + 2 < shown.size(); i += 3) kept.emplace(shown[i], shown[i + 1], shown[i + 2]);
        int drawn = 0;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            glm::vec2 corner[3];
            for (int k = 0; k < 3; ++k) {
                const glm::vec4 clip =
                    viewProj * c.model * glm::vec4(mesh.corners[mesh.indices[i + k]], 1.0f);
                ASSERT_GT(clip.w, 0.3f);
                corner[k] = glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * width,
                                      (clip.y / clip.w * 0.5f + 0.5f) * height);
            }
            const Drawn d = WhatTheGlDraws(corner[0], corner[1], corner[2], width, height);
            if (!d.covers || (c.cullBack && !d.front)) continue;
            ++drawn;
            EXPECT_TRUE(kept.count({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]}))
                << "triangle " << i / 3;
        }
        EXPECT_GT(drawn, 0);
        EXPECT_LE(static_cast<double>(kept.size()),
                  c.mostKept * static_cast<double>(mesh.indices.size() / 3));
    }
}

}  // namespace
