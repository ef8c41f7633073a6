#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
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

// A far body switches between its levels as it moves: they must be one shape, or the body would
// jump. Every corner of a coarser level is a corner of the full mesh, at the same place.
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
            // One split fewer each: a quarter of the triangles, down to the icosahedron's twenty.
            EXPECT_EQ(coarse.indices.size() * 4, m.levels[level - 1].indices.size());
            EXPECT_GT(m.error[level], m.error[level - 1]) << "level " << level;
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
    // The depth at which a body of the given stretch shows its level's error as `px` pixels.
    auto depthFor = [](const app::MeshLevels& m, size_t level, float scale, float pixelsPerUnit, float px) {
        return m.error[level] * scale * pixelsPerUnit / px;
    };
    const float ppu = 830.0f;  // a 60-degree view, 960 pixels tall
    struct Case {
        const app::MeshLevels* mesh;
        float scale, clipW, pixelsPerUnit;
        int level;
    };
    const Case cases[] = {
        {&rock, 1.0f, 1000.0f, ppu, 3},                              // a speck: the icosahedron
        {&rock, 1.0f, depthFor(rock, 1, 1.0f, ppu, 1.01f), ppu, 0},  // just over a pixel off at level 1
        {&rock, 1.0f, depthFor(rock, 1, 1.0f, ppu, 0.99f), ppu, 1},  // just under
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

}  // namespace
