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

// A far body switches to its coarse mesh and back as it moves: the two must be one shape, or the
// body would jump. Every corner of the coarse mesh is a corner of the full one, at the same place.
TEST(MeshShapes, TheCoarseMeshOfABodyKeepsItsCornersWhereTheFullOneHasThem) {
    const app::MeshSet set = app::BuildMeshes();
    int withCoarse = 0;
    for (size_t k = 0; k < set.size(); ++k) {
        const app::MeshLevels& m = set[k];
        if (m.coarse.indices.empty()) continue;
        ++withCoarse;
        SCOPED_TRACE("mesh kind " + std::to_string(k));
        std::set<std::tuple<float, float, float>> full;
        for (size_t v = 0; v < m.full.vertices.size() / 6; ++v) {
            const glm::vec3 p = Position(m.full, v);
            full.emplace(p.x, p.y, p.z);
        }
        for (size_t v = 0; v < m.coarse.vertices.size() / 6; ++v) {
            const glm::vec3 p = Position(m.coarse, v);
            ASSERT_TRUE(full.count({p.x, p.y, p.z})) << "coarse corner " << v << " is not on the full mesh";
        }
        // One split fewer: a quarter of the triangles.
        EXPECT_EQ(m.coarse.indices.size() * 4, m.full.indices.size());
        EXPECT_GT(m.radius, 0.3f);
        EXPECT_LT(m.radius, 1.0f);
    }
    // The rocks, the planets, the caves and the plain sphere; the break shards are split no times.
    EXPECT_EQ(withCoarse, 9);
    EXPECT_TRUE(set[static_cast<size_t>(MeshKind::Fragment)].coarse.indices.empty());
    EXPECT_TRUE(set[static_cast<size_t>(MeshKind::Cube)].coarse.indices.empty());
}

// Wherever the coarse mesh is allowed, the outline of the real coarse sphere stays within the
// promised tenth of a pixel of the round one: measured on its longest edge, not the formula's.
TEST(MeshShapes, TheCoarseSphereIsOnlyChosenWhereItsOutlineStaysWithinATenthOfAPixel) {
    const app::MeshSet set = app::BuildMeshes();
    for (const MeshKind kind : {MeshKind::Sphere, MeshKind::Planet, MeshKind::BackgroundPlanet}) {
        const app::MeshLevels& m = set[static_cast<size_t>(kind)];
        float longest = 0.0f;
        for (size_t i = 0; i + 2 < m.coarse.indices.size(); i += 3) {
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 a = glm::normalize(Position(m.coarse, m.coarse.indices[i + e]));
                const glm::vec3 b = glm::normalize(Position(m.coarse, m.coarse.indices[i + (e + 1) % 3]));
                longest = std::max(longest, std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
            }
        }
        const float pixelsPerUnit = 1.7f * 960.0f;  // a 60-degree view, 1920 pixels tall
        int chosen = 0;
        for (float w = 0.25f; w < 400.0f; w *= 1.05f) {
            if (!app::CoarseMeshFits(m.radius, w, pixelsPerUnit, m.coarseSubdivisions)) continue;
            ++chosen;
            const float radiusPx = m.radius * pixelsPerUnit / w;
            EXPECT_LE(radiusPx * (1.0f - std::cos(longest * 0.5f)), app::kCoarseOutlineErrorPx)
                << "kind " << static_cast<int>(kind) << " at depth " << w;
        }
        EXPECT_GT(chosen, 0) << "kind " << static_cast<int>(kind) << " never drawn coarse";
    }
}

TEST(MeshShapes, ACoarseMeshIsChosenByTheSizeABodyShowsOnScreen) {
    struct Case {
        float radius, clipW, pixelsPerUnit;
        int coarseSubdivisions;
        bool coarse;
    };
    const Case cases[] = {
        {0.5f, 60.0f, 830.0f, 2, true},    // a rock 14 pixels across
        {0.5f, 10.0f, 830.0f, 2, false},   // the same rock close by, 83 across
        {0.5f, 60.0f, 3320.0f, 2, false},  // far, but on a screen four times as tall
        {0.5f, 60.0f, 830.0f, 1, false},   // a coarser step costs more of the outline
        {0.5f, 60.0f, 830.0f, 4, true},    // a planet's coarse mesh is still fine at that size
        {2.0f, 1.5f, 830.0f, 4, false},    // the eye inside the body
        {2.0f, -30.0f, 830.0f, 4, false},  // behind the eye
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::CoarseMeshFits(c.radius, c.clipW, c.pixelsPerUnit, c.coarseSubdivisions), c.coarse)
            << "radius " << c.radius << " at " << c.clipW << ", " << c.pixelsPerUnit << " px per unit, split "
            << c.coarseSubdivisions;
    }
}

}  // namespace
