#include "app/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace app {

namespace {

using glm::vec3;
constexpr float kPi = 3.14159265358979f;

// Mixes lattice coordinates and a seed into a repeatable value from 0 to 1, both ends included.
// The arithmetic is unsigned so that overflow and negative coordinates wrap in a defined way.
float Hash(int x, int y, int z, int seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(z) * 2147483647u + static_cast<unsigned>(seed) * 1274126177u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

// Blends the hashes of the eight lattice corners around p. Neighbouring cells hash the same shared
// corners, so the noise has no jumps, and the result stays within 0 to 1.
float ValueNoise(vec3 p, int seed) {
    const int ix = static_cast<int>(std::floor(p.x)), iy = static_cast<int>(std::floor(p.y)),
              iz = static_cast<int>(std::floor(p.z));
    // floor, unlike a plain cast, keeps the fraction from going negative: -0.25 lies in cell -1 at
    // 0.75.
    const vec3 f = p - vec3(float(ix), float(iy), float(iz));
    // The 3f^2 - 2f^3 curve is level at 0 and 1, which hides the cell borders. A fraction of 0.75
    // becomes 0.84375.
    const vec3 u = f * f * (vec3(3.0f) - 2.0f * f);
    float c[2][2][2];
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int d = 0; d < 2; ++d) c[a][b][d] = Hash(ix + a, iy + b, iz + d, seed);
    const auto lerp = [](float x, float y, float t) { return x + (y - x) * t; };
    return lerp(lerp(lerp(c[0][0][0], c[1][0][0], u.x), lerp(c[0][1][0], c[1][1][0], u.x), u.y),
                lerp(lerp(c[0][0][1], c[1][0][1], u.x), lerp(c[0][1][1], c[1][1][1], u.x), u.y), u.z);
}

// Collects shared corners and triangles; normals are worked out in Finish, after the positions
// have their final shape.
struct Builder {
    std::vector<vec3> pos;
    std::vector<unsigned> idx;

    unsigned Add(vec3 p) {
        pos.push_back(p);
        return static_cast<unsigned>(pos.size() - 1);
    }
    MeshData Finish(bool smooth) const {
        MeshData m;
        if (smooth) {
            std::vector<vec3> n(pos.size(), vec3(0.0f));
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const vec3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
                // Left unnormalised on purpose: its length is twice the triangle's area, so larger
                // triangles weigh more in a shared corner's normal.
                const vec3 fn = glm::cross(b - a, c - a);
                n[idx[i]] += fn;
                n[idx[i + 1]] += fn;
                n[idx[i + 2]] += fn;
            }
            for (size_t i = 0; i < pos.size(); ++i) {
                // Corners whose normals cancel out, or that no triangle uses, get an up vector,
                // because normalising a zero vector would give NaN.
                const vec3 nn = glm::length(n[i]) > 1e-8f ? glm::normalize(n[i]) : vec3(0, 1, 0);
                m.vertices.insert(m.vertices.end(), {pos[i].x, pos[i].y, pos[i].z, nn.x, nn.y, nn.z});
            }
            m.indices = idx;
        } else {
            // Flat shading cannot share corners, so each triangle gets three of its own and the
            // indices simply count up. An icosphere split twice has 320 triangles and becomes 960
            // vertices.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const vec3 a = pos[idx[i]], b = pos[idx[i + 1]], c = pos[idx[i + 2]];
                vec3 fn = glm::cross(b - a, c - a);
                // A triangle without area, such as those where a cone's top ring shrinks to a
                // point, has no direction of its own.
                fn = glm::length(fn) > 1e-10f ? glm::normalize(fn) : vec3(0, 1, 0);
                for (const vec3& p : {a, b, c}) {
                    m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, fn.x, fn.y, fn.z});
                    m.indices.push_back(static_cast<unsigned>(m.indices.size()));
                }
            }
        }
        return m;
    }
};

// Each split turns one triangle into four, giving 20 * 4^s triangles and 10 * 4^s + 2 corners:
// 5120 and 2562 after four splits. New corners are appended, so the earlier ones keep their index
// and position, and a coarser sphere's corners are the first ones of a finer sphere.
Builder Icosphere(int subdivisions) {
    Builder b;
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    const vec3 base[] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const vec3& p : base) b.Add(glm::normalize(p));
    b.idx = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
             4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
             6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int s = 0; s < subdivisions; ++s) {
        // Two triangles meet at each edge. Remembering its midpoint under the ordered pair of ends
        // lets both use one corner, without which smooth normals would show seams.
        std::map<std::pair<unsigned, unsigned>, unsigned> mid;
        auto middle = [&](unsigned a, unsigned c) {
            const auto key = std::minmax(a, c);
            if (auto it = mid.find(key); it != mid.end()) return it->second;
            const unsigned m = b.Add(glm::normalize(b.pos[a] + b.pos[c]));
            mid.emplace(key, m);
            return m;
        };
        std::vector<unsigned> next;
        for (size_t i = 0; i + 2 < b.idx.size(); i += 3) {
            const unsigned a = b.idx[i], c = b.idx[i + 1], d = b.idx[i + 2];
            const unsigned ab = middle(a, c), bc = middle(c, d), ca = middle(d, a);
            // Three corner triangles and the middle one, each wound the same way as the triangle
            // they replace.
            next.insert(next.end(), {a, ab, ca, c, bc, ab, d, ca, bc, ab, bc, ca});
        }
        b.idx = std::move(next);
    }
    return b;
}

Builder Rock(int seed, int subdivisions, float roughness) {
    Builder b = Icosphere(subdivisions);
    // A squashed, lumpy body with a few dents reads as a rock at any size.
    const vec3 squash(1.0f + 0.25f * Hash(seed, 1, 2, 3), 0.8f + 0.2f * Hash(seed, 4, 5, 6),
                      0.9f + 0.2f * Hash(seed, 7, 8, 9));
    for (vec3& p : b.pos) {
        float d = 0.0f, amp = 1.0f, freq = 1.3f;
        for (int o = 0; o < 4; ++o) {
            d += amp * (ValueNoise(p * freq + vec3(float(seed) * 7.1f), seed + o) - 0.5f);
            amp *= 0.5f;
            freq *= 2.1f;
        }
        p = p * (1.0f + roughness * d) * squash;
    }
    return b;
}

MeshData Ring(float inner, float outer, int segments) {
    // Two faces with their own vertices: the upper one lit from above, the lower from below.
    MeshData m;
    // The first spoke is repeated at the end, so the last segment needs no wrap-around: 96
    // segments give 194 vertices a face. Even indices lie on the inner edge and odd ones on the
    // outer.
    const unsigned perFace = unsigned(segments + 1) * 2;
    for (const float up : {1.0f, -1.0f}) {
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * float(i) / float(segments);
            for (const float r : {inner, outer}) {
                m.vertices.insert(m.vertices.end(), {r * std::cos(a), 0.0f, r * std::sin(a), 0.0f, up, 0.0f});
            }
        }
    }
    for (int i = 0; i < segments; ++i) {
        const unsigned a = unsigned(i * 2), b = perFace + a;
        m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    return m;
}

MeshData Cube() {
    MeshData m;
    const vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const vec3& f : n) {
        // u can be either axis that is perpendicular to the face normal; Y serves except for the
        // top and bottom faces, which take X.
        const vec3 u = std::fabs(f.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
        const vec3 v = glm::cross(f, u);
        // Taken before the face's four corners are added. Faces do not share corners, as each
        // needs its own normal, which makes 24 vertices for the cube.
        const unsigned base = static_cast<unsigned>(m.vertices.size() / 6);
        for (const auto& c : {u + v, u - v, -u - v, -u + v}) {
            // Coordinates come out at plus or minus 0.5, so the cube already has unit size and is
            // not passed through Halved.
            const vec3 p = (f + c) * 0.5f;
            m.vertices.insert(m.vertices.end(), {p.x, p.y, p.z, f.x, f.y, f.z});
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// A solid of revolution along +Y from y0 to y1: radius r0 at the bottom, r1 at the top.
MeshData Revolve(float r0, float r1, float y0, float y1, int segments) {
    Builder b;
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * float(i) / float(segments);
        b.Add(vec3(r0 * std::cos(a), y0, r0 * std::sin(a)));
        b.Add(vec3(r1 * std::cos(a), y1, r1 * std::sin(a)));
    }
    for (int i = 0; i < segments; ++i) {
        const unsigned a = unsigned(i * 2);
        b.idx.insert(b.idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    const unsigned c0 = b.Add(vec3(0, y0, 0)), c1 = b.Add(vec3(0, y1, 0));
    for (int i = 0; i < segments; ++i) {
        const unsigned a = unsigned(i * 2);
        b.idx.insert(b.idx.end(), {c0, a + 2, a, c1, a + 1, a + 3});
    }
    return b.Finish(false);
}

// Shared bodies are built at radius 1; the game sizes everything by a unit-diameter convention
// (its trigger volumes have radius 0.5 at scale 1), so meshes are halved to match.
MeshData Halved(MeshData m) {
    // Six floats a vertex; the normals in the last three keep their direction under an even scale
    // and are left alone. The planet ring goes from 1.35 to 2.1 down to 0.675 to 1.05.
    for (size_t i = 0; i + 5 < m.vertices.size(); i += 6) {
        m.vertices[i] *= 0.5f;
        m.vertices[i + 1] *= 0.5f;
        m.vertices[i + 2] *= 0.5f;
    }
    return m;
}

// The bodies made from an icosphere: how often it is split, and how its vertices are displaced.
struct SphereBody {
    // When rock is false this is the one field that has an effect: BuildMesh then makes a smooth
    // sphere and ignores the seed, roughness and faceting.
    int subdivisions;
    int seed;
    float roughness;
    bool faceted;
    bool rock;  // noise-displaced; a planet or a plain sphere otherwise
};

// Having an entry here is what marks a kind as sphere-made, both for building it and for giving it
// a coarse form.
std::optional<SphereBody> SphereBodyOf(render::MeshKind kind) {
    switch (kind) {
        case render::MeshKind::Meteorite0:
            return SphereBody{3, 1, 0.55f, false, true};
        case render::MeshKind::Meteorite1:
            return SphereBody{3, 2, 0.7f, false, true};
        case render::MeshKind::Meteorite2:
            return SphereBody{2, 3, 0.6f, true, true};
        case render::MeshKind::Meteorite3:
            return SphereBody{3, 4, 0.45f, false, true};
        case render::MeshKind::GoldMeteorite:
            return SphereBody{2, 5, 0.5f, true, true};
        case render::MeshKind::Planet:
            return SphereBody{5, 0, 0.0f, false, false};
        case render::MeshKind::Cave:
            return SphereBody{3, 6, 0.8f, true, true};
        case render::MeshKind::BackgroundPlanet:
            return SphereBody{4, 0, 0.0f, false, false};
        case render::MeshKind::Fragment:
            return SphereBody{0, 9, 0.35f, true, true};
        case render::MeshKind::Sphere:
            return SphereBody{3, 0, 0.0f, false, false};
        default:
            return std::nullopt;
    }
}

// The corners and faces of a body made from a sphere, split `fewerSubdivisions` times less than
// the game's own, before halving.
Builder SphereBodyShape(const SphereBody& body, int fewerSubdivisions) {
    const int s = std::max(0, body.subdivisions - fewerSubdivisions);
    return body.rock ? Rock(body.seed, s, body.roughness) : Icosphere(s);
}

// The farthest a corner of `fine` lies from the surface of `coarse`, measured along the ray from the
// centre through the corner (both are star-shaped about it).
float SurfaceDistance(const Builder& fine, const Builder& coarse) {
    // Per coarse triangle, the cone of directions from the centre it spans (axis, cosine): a ray
    // outside it cannot hit the triangle.
    std::vector<glm::vec4> cones;
    for (size_t i = 0; i + 2 < coarse.idx.size(); i += 3) {
        const vec3 a = glm::normalize(coarse.pos[coarse.idx[i]]),
                   b = glm::normalize(coarse.pos[coarse.idx[i + 1]]),
                   c = glm::normalize(coarse.pos[coarse.idx[i + 2]]);
        const vec3 axis = glm::normalize(a + b + c);
        const float widest = std::min({glm::dot(axis, a), glm::dot(axis, b), glm::dot(axis, c)});
        cones.emplace_back(axis, widest - 1e-3f);
    }
    float worst = 0.0f;
    for (const vec3& p : fine.pos) {
        const float len = glm::length(p);
        if (len < 1e-6f) continue;
        const vec3 d = p / len;
        float best = -1.0f;
        for (size_t i = 0; i + 2 < coarse.idx.size(); i += 3) {
            const glm::vec4& cone = cones[i / 3];
            if (glm::dot(vec3(cone), d) < cone.w) continue;
            const vec3 a = coarse.pos[coarse.idx[i]], b = coarse.pos[coarse.idx[i + 1]],
                       c = coarse.pos[coarse.idx[i + 2]];
            // Ray and triangle: barycentric u, v and the distance t along d.
            const vec3 e1 = b - a, e2 = c - a, h = glm::cross(d, e2);
            const float det = glm::dot(e1, h);
            if (std::fabs(det) < 1e-9f) continue;
            const float u = glm::dot(-a, h) / det;
            const vec3 q = glm::cross(-a, e1);
            const float v = glm::dot(d, q) / det;
            constexpr float kSlack = -1e-4f;  // a ray through a shared edge hits one of its faces
            if (u < kSlack || v < kSlack || u + v > 1.0f - kSlack) continue;
            const float t = glm::dot(e2, q) / det;
            if (t <= 0.0f) continue;
            const float gap = std::fabs(t - len);
            if (best < 0.0f || gap < best) best = gap;
        }
        worst = std::max(worst, best);
    }
    return worst;
}

// A rock's mesh with corners taken away one at a time, each merged into a neighbour where that
// moves the surface least (the summed squared distances to the planes of the faces it had), until at
// most each of `targets` triangles are left; one mesh per target, largest target first. Every corner
// left is one of the rock's own, at its place, and every face still faces away from the centre, so
// the surface stays one shell around it and its distance from the full one can be measured along
// rays from the centre.
std::vector<Builder> Collapsed(const Builder& full, const std::vector<size_t>& targets) {
    if (targets.empty()) return {};
    using Quadric = std::array<double, 10>;  // the symmetric 4x4 of the plane terms, upper half
    const size_t corners = full.pos.size();
    std::vector<Quadric> q(corners, Quadric{});
    std::vector<std::array<unsigned, 3>> tris;
    for (size_t i = 0; i + 2 < full.idx.size(); i += 3)
        tris.push_back({full.idx[i], full.idx[i + 1], full.idx[i + 2]});
    for (const auto& t : tris) {
        const vec3 a = full.pos[t[0]], b = full.pos[t[1]], c = full.pos[t[2]];
        vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len <= 0.0f) continue;
        n /= len;
        const double p[4] = {n.x, n.y, n.z, -glm::dot(n, a)};
        Quadric plane;
        for (int r = 0, k = 0; r < 4; ++r)
            for (int c2 = r; c2 < 4; ++c2) plane[static_cast<size_t>(k++)] = p[r] * p[c2];
        for (const unsigned v : t)
            for (size_t k = 0; k < plane.size(); ++k) q[v][k] += plane[k];
    }
    const auto cost = [&](const Quadric& a, const Quadric& b, const vec3& at) {
        const double x[4] = {at.x, at.y, at.z, 1.0};
        double sum = 0.0;
        for (int r = 0, k = 0; r < 4; ++r)
            for (int c = r; c < 4; ++c, ++k)
                sum += (r == c ? 1.0 : 2.0) * (a[static_cast<size_t>(k)] + b[static_cast<size_t>(k)]) * x[r] *
                       x[c];
        return sum;
    };
    std::vector<bool> alive(tris.size(), true);
    std::vector<std::vector<size_t>> around(corners);  // per corner: the faces that have it
    for (size_t t = 0; t < tris.size(); ++t)
        for (const unsigned v : tris[t]) around[v].push_back(t);
    size_t left = tris.size();
    // Whether merging corner u into v keeps the shell sound: the edge has exactly the two faces of a
    // closed surface on it, and each face that moves stays a face turned away from the centre,
    // turned the way it was.
    const auto mergeable = [&](unsigned u, unsigned v) {
        std::vector<unsigned> ringU, ringV;
        for (const size_t t : around[u])
            for (const unsigned w : tris[t])
                if (w != u) ringU.push_back(w);
        for (const size_t t : around[v])
            for (const unsigned w : tris[t])
                if (w != v) ringV.push_back(w);
        std::sort(ringU.begin(), ringU.end());
        ringU.erase(std::unique(ringU.begin(), ringU.end()), ringU.end());
        std::sort(ringV.begin(), ringV.end());
        ringV.erase(std::unique(ringV.begin(), ringV.end()), ringV.end());
        std::vector<unsigned> shared;
        std::set_intersection(ringU.begin(), ringU.end(), ringV.begin(), ringV.end(),
                              std::back_inserter(shared));
        if (shared.size() != 2) return false;
        for (const size_t t : around[u]) {
            const auto& f = tris[t];
            if (f[0] == v || f[1] == v || f[2] == v) continue;
            vec3 p[3], moved[3];
            for (int k = 0; k < 3; ++k) {
                p[k] = full.pos[f[static_cast<size_t>(k)]];
                moved[k] = f[static_cast<size_t>(k)] == u ? full.pos[v] : p[k];
            }
            const vec3 before = glm::cross(p[1] - p[0], p[2] - p[0]);
            const vec3 after = glm::cross(moved[1] - moved[0], moved[2] - moved[0]);
            const float area = glm::length(after);
            if (area < 1e-6f || glm::dot(after, before) <= 0.0f) return false;
            // Turned away from the centre with some room: no ray from it grazes the face.
            if (glm::dot(after / area, moved[0]) < 0.05f * glm::length(moved[0])) return false;
        }
        return true;
    };
    // Per corner: the cheapest neighbour to merge it into, refreshed around each merge. A merge that
    // a later one made unsound is found when it comes up, and its corner looks again.
    struct Merge {
        double cost = std::numeric_limits<double>::infinity();
        unsigned into = 0;
    };
    std::vector<Merge> best(corners);
    const auto ringOf = [&](unsigned u) {
        std::vector<unsigned> ring;
        for (const size_t t : around[u])
            for (const unsigned w : tris[t])
                if (w != u) ring.push_back(w);
        std::sort(ring.begin(), ring.end());
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        return ring;
    };
    std::vector<std::pair<double, unsigned>> options;
    const auto refresh = [&](unsigned u) {
        best[u] = Merge{};
        options.clear();
        for (const unsigned w : ringOf(u)) options.emplace_back(cost(q[u], q[w], full.pos[w]), w);
        std::sort(options.begin(), options.end());
        for (const auto& [c, w] : options) {
            if (mergeable(u, w)) {
                best[u] = {c, w};
                break;
            }
        }
    };
    for (unsigned u = 0; u < corners; ++u) refresh(u);
    std::vector<Builder> out;
    for (const size_t target : targets) {
        while (left > target) {
            // The cheapest merge; ties go to the lowest corner, so every build takes the same steps.
            unsigned u = 0;
            for (unsigned w = 1; w < corners; ++w)
                if (best[w].cost < best[u].cost) u = w;
            if (!std::isfinite(best[u].cost)) break;
            const unsigned v = best[u].into;
            if (!mergeable(u, v)) {
                refresh(u);
                continue;
            }
            for (const size_t t : around[u]) {
                auto& f = tris[t];
                if (f[0] == v || f[1] == v || f[2] == v) {
                    alive[t] = false;
                    --left;
                    auto& at = around[v];
                    at.erase(std::remove(at.begin(), at.end(), t), at.end());
                    for (const unsigned w : f) {
                        if (w == u || w == v) continue;
                        auto& aw = around[w];
                        aw.erase(std::remove(aw.begin(), aw.end(), t), aw.end());
                    }
                    continue;
                }
                for (unsigned& w : f)
                    if (w == u) w = v;
                around[v].push_back(t);
            }
            around[u].clear();
            best[u] = Merge{};
            for (size_t k = 0; k < q[v].size(); ++k) q[v][k] += q[u][k];
            refresh(v);
            for (const unsigned w : ringOf(v)) refresh(w);
        }
        Builder b;
        std::vector<unsigned> renumber(corners, ~0u);
        for (size_t t = 0; t < tris.size(); ++t) {
            if (!alive[t]) continue;
            for (const unsigned w : tris[t]) {
                if (renumber[w] == ~0u) renumber[w] = b.Add(full.pos[w]);
                b.idx.push_back(renumber[w]);
            }
        }
        out.push_back(std::move(b));
    }
    return out;
}

// How far the faces of a sphere split into flat triangles fall inside the unit sphere at most.
float DepthBelowSphere(const Builder& sphere) {
    float nearest = 1.0f;
    for (size_t i = 0; i + 2 < sphere.idx.size(); i += 3) {
        const vec3 a = sphere.pos[sphere.idx[i]], b = sphere.pos[sphere.idx[i + 1]],
                   c = sphere.pos[sphere.idx[i + 2]];
        nearest = std::min(nearest, std::fabs(glm::dot(glm::normalize(glm::cross(b - a, c - a)), a)));
    }
    return 1.0f - nearest;
}

}  // namespace

MeshData BuildMesh(render::MeshKind kind, int fewerSubdivisions) {
    if (const std::optional<SphereBody> body = SphereBodyOf(kind))
        return Halved(SphereBodyShape(*body, fewerSubdivisions).Finish(!body->faceted));
    switch (kind) {
        case render::MeshKind::PlanetRing:
            return Halved(Ring(1.35f, 2.1f, 96));
        case render::MeshKind::Cube:
            return Cube();
        // Cylinders stand on Y, two units tall; cones one unit, apex up.
        case render::MeshKind::Cylinder:
            return Revolve(0.5f, 0.5f, -1.0f, 1.0f, 24);
        case render::MeshKind::Cone:
            return Revolve(0.5f, 0.0f, -0.5f, 0.5f, 24);
        default:
            break;
    }
    return {};
}

namespace {

// Compares squared lengths and takes one root at the end. The distance is measured from the
// origin, so it includes a rock's bumps and may exceed 0.5; a cylinder gives sqrt(0.25 + 1), about
// 1.118.
float MeshRadius(const MeshData& mesh) {
    float r2 = 0.0f;
    for (size_t i = 0; i + 5 < mesh.vertices.size(); i += 6) {
        const vec3 p(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]);
        r2 = std::max(r2, glm::dot(p, p));
    }
    return std::sqrt(r2);
}

}  // namespace

int DetailLevel(const MeshLevels& mesh, float scale, float clipW, float pixelsPerUnit) {
    // Too close to tell: the eye is at or inside the body.
    if (clipW <= mesh.radius * scale) return 0;
    const float pixelsPerModelUnit = scale * pixelsPerUnit / clipW;
    int level = 0;
    while (level + 1 < static_cast<int>(mesh.error.size()) &&
           mesh.error[static_cast<size_t>(level + 1)] * pixelsPerModelUnit <= kDetailErrorPx)
        ++level;
    return level;
}

MeshSet BuildMeshes(bool steps) {
    MeshSet set;
    for (size_t k = 0; k < set.size(); ++k) {
        const auto kind = static_cast<render::MeshKind>(k);
        MeshLevels& m = set[k];
        m.levels.push_back(BuildMesh(kind));
        m.error.push_back(0.0f);
        m.radius = MeshRadius(m.levels.front());
        const std::optional<SphereBody> body = SphereBodyOf(kind);
        if (!body) continue;
        if (!body->rock) {
            for (int fewer = 1; fewer <= body->subdivisions; ++fewer) {
                const Builder coarse = SphereBodyShape(*body, fewer);
                m.levels.push_back(Halved(coarse.Finish(!body->faceted)));
                // A sphere split less sits inside the round one, and every finer one between them:
                // its flat faces fall farthest short of the round surface at their middles.
                m.error.push_back(0.5f * DepthBelowSphere(coarse));
            }
            continue;
        }
        // A rock's levels split less fall a quarter of the triangles at a time; the steps between
        // them come from taking corners away from the full mesh, so a rock a little too near for a
        // split fewer need not keep all of its triangles.
        const Builder full = SphereBodyShape(*body, 0);
        struct Candidate {
            Builder shape;
            float error;
        };
        std::vector<Candidate> candidates;
        std::vector<size_t> targets;
        for (int fewer = 1; fewer <= body->subdivisions; ++fewer) {
            const size_t finer = full.idx.size() / 3 >> (2 * (fewer - 1));
            for (const double share : {0.7, 0.5, 0.35}) targets.push_back(static_cast<size_t>(finer * share));
            Builder coarse = SphereBodyShape(*body, fewer);
            const float error = 0.5f * SurfaceDistance(full, coarse);
            candidates.push_back({std::move(coarse), error});
        }
        if (!steps) targets.clear();
        for (Builder& shape : Collapsed(full, targets)) {
            const float error = 0.5f * SurfaceDistance(full, shape);
            candidates.push_back({std::move(shape), error});
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return a.shape.idx.size() > b.shape.idx.size();
        });
        // A level is worth keeping only if no coarser one is as close to the full mesh.
        std::vector<const Candidate*> kept;
        float closest = std::numeric_limits<float>::infinity();
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            if (it->error < closest && it->error > 0.0f) {
                kept.push_back(&*it);
                closest = it->error;
            }
        }
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
            m.levels.push_back(Halved((*it)->shape.Finish(!body->faceted)));
            m.error.push_back((*it)->error);
        }
    }
    return set;
}

CullMesh CullMesh::From(const MeshData& data) {
    CullMesh m;
    for (size_t i = 0; i + 5 < data.vertices.size(); i += 6)
        m.corners.emplace_back(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
    m.indices.assign(data.indices.begin(), data.indices.end());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const vec3 a = m.corners[m.indices[i]], b = m.corners[m.indices[i + 1]],
                   c = m.corners[m.indices[i + 2]];
        const vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        const vec3 unit = len > 0.0f ? n / len : vec3(0.0f);
        m.planes.emplace_back(unit, glm::dot(unit, a));
    }
    return m;
}

BodyView BodyView::Of(const glm::mat4& viewProj, const glm::mat4& view, const glm::vec3& eye,
                      const glm::vec4& viewport) {
    BodyView v;
    // Left, right, bottom, top, near, far: the clip volume's sides, -w <= x, y, z <= w.
    for (int i = 0; i < 3; ++i) {
        for (int side = 0; side < 2; ++side) {
            const float sign = side == 0 ? 1.0f : -1.0f;
            glm::vec4 plane;
            for (int c = 0; c < 4; ++c) plane[c] = viewProj[c][3] + sign * viewProj[c][i];
            v.planes[static_cast<size_t>(i * 2 + side)] = plane / glm::length(glm::vec3(plane));
        }
    }
    v.eye = eye;
    v.mirrors = glm::determinant(glm::mat3(view)) < 0.0f;
    v.viewProj = viewProj;
    v.viewport = viewport;
    return v;
}

const std::vector<uint16_t>& TriangleCuller::Shown(const CullMesh& mesh, const glm::mat4& model,
                                                   const BodyView& view, bool cullBack) {
    const glm::vec3& eye = view.eye;
    const float radius = mesh.radius;
    // The view's planes and the eye in the body's own space: a plane p of the world is p * model
    // there, and the model is affine, so faces and sides keep their meaning.
    std::array<glm::vec4, 6> planes;
    for (size_t i = 0; i < planes.size(); ++i) planes[i] = view.planes[i] * model;
    const glm::vec3 localEye(glm::inverse(model) * glm::vec4(eye, 1.0f));
    // A triangle whose winding's normal faces the eye shows anticlockwise on screen, unless the
    // view and the model together mirror the world; the GL culls those (clockwise is the front).
    const bool mirrored = (glm::determinant(glm::mat3(model)) < 0.0f) != view.mirrors;
    const float anticlockwise = mirrored ? -1.0f : 1.0f;
    // Within this of edge-on a face is kept: the GL's own rounding may see it either way.
    const float edgeOn = 1e-5f * std::max(1.0f, glm::length(localEye));
    // Only the planes that cut the body's bounds can have corners outside them.
    std::array<size_t, 6> cutting{};
    size_t cuts = 0;
    const glm::vec3 centre(model[3]);
    const float reach = radius * std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                                     glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                                     glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    for (size_t i = 0; i < view.planes.size(); ++i) {
        if (glm::dot(glm::vec3(view.planes[i]), centre) + view.planes[i].w < reach) cutting[cuts++] = i;
    }
    outside_.assign(mesh.corners.size(), 0);
    for (size_t c = 0; c < cuts; ++c) {
        const glm::vec4& plane = planes[cutting[c]];
        const auto bit = static_cast<uint8_t>(1u << c);
        for (size_t v = 0; v < mesh.corners.size(); ++v) {
            if (glm::dot(glm::vec3(plane), mesh.corners[v]) + plane.w < 0.0f) outside_[v] |= bit;
        }
    }
    // Each corner's place on screen: a triangle between pixel centres covers none of them.
    const glm::mat4 toClip = view.viewProj * model;
    window_.resize(mesh.corners.size());
    for (size_t v = 0; v < mesh.corners.size(); ++v) {
        const glm::vec4 clip = toClip * glm::vec4(mesh.corners[v], 1.0f);
        if (clip.w <= 1e-6f) {
            window_[v] = glm::vec3(0.0f, 0.0f, -1.0f);  // at or behind the eye: not judged
            continue;
        }
        window_[v] = glm::vec3(view.viewport.x + (clip.x / clip.w * 0.5f + 0.5f) * view.viewport.z,
                               view.viewport.y + (clip.y / clip.w * 0.5f + 0.5f) * view.viewport.w, clip.w);
    }
    shown_.clear();
    for (size_t t = 0; t < mesh.planes.size(); ++t) {
        const uint16_t a = mesh.indices[t * 3], b = mesh.indices[t * 3 + 1], c = mesh.indices[t * 3 + 2];
        // Wholly beyond one plane: nothing of it is in view.
        if (cuts > 0 && (outside_[a] & outside_[b] & outside_[c])) continue;
        // The GL culls a face seen from behind.
        if (cullBack &&
            anticlockwise * (glm::dot(glm::vec3(mesh.planes[t]), localEye) - mesh.planes[t].w) > edgeOn)
            continue;
        // Between pixel centres: the pixel centres sit at half-pixel positions, and a sixteenth of
        // margin covers the rasteriser snapping the corners to its sub-pixel grid.
        const glm::vec3 &pa = window_[a], &pb = window_[b], &pc = window_[c];
        if (pa.z > 0.0f && pb.z > 0.0f && pc.z > 0.0f) {
            constexpr float kMargin = 1.0f / 16.0f;
            const float x0 = std::min({pa.x, pb.x, pc.x}) - kMargin,
                        x1 = std::max({pa.x, pb.x, pc.x}) + kMargin;
            const float y0 = std::min({pa.y, pb.y, pc.y}) - kMargin,
                        y1 = std::max({pa.y, pb.y, pc.y}) + kMargin;
            if (std::floor(x1 - 0.5f) < std::ceil(x0 - 0.5f) || std::floor(y1 - 0.5f) < std::ceil(y0 - 0.5f))
                continue;
        }
        shown_.insert(shown_.end(), {a, b, c});
    }
    return shown_;
}

}  // namespace app
