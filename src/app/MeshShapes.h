#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "render/RenderFrame.h"

namespace app {

// The procedural meshes of the game: rocks and cave boulders are noise-displaced icospheres,
// planets smooth spheres, and simple solids for the player models. Plain CPU work, so it may run
// on any thread.
struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<unsigned> indices;
};

// A mesh split `fewerSubdivisions` times less than the game's own (bodies made from a sphere only;
// the other shapes have one form).
MeshData BuildMesh(render::MeshKind kind, int fewerSubdivisions = 0);

// A body made from a sphere also has coarser meshes, down to the bare icosahedron: a planet's each
// split once less than the one before; a rock's also with the steps between, where corners are taken
// away from the full mesh one by one. Every corner of a coarser mesh is one of the full mesh's, at
// its place, so switching between them never moves the body's corners, only takes away its finer
// bumps.
struct MeshLevels {
    std::vector<MeshData> levels;  // [0] the game's own mesh, then ever fewer triangles
    // Per level: how far its surface may stray from the game's own mesh's, at scale 1 (0 for [0]).
    std::vector<float> error;
    float radius = 0.0f;  // farthest vertex from the mesh's centre, at scale 1
};
using MeshSet = std::array<MeshLevels, static_cast<size_t>(render::MeshKind::Count)>;
// With `steps`, a rock's levels between its splits as well: they take a few times as long to build,
// so the first frame is drawn without them.
MeshSet BuildMeshes(bool steps = true);

// How far, in pixels, a coarser mesh's surface may fall from the game's own mesh on screen: a bump
// of a pixel and a quarter at most, here and there, where the finer mesh's bumps were a pixel or two
// across; side by side the pictures look the same.
constexpr float kDetailErrorPx = 1.25f;
// The coarsest of a body's levels that looks like its full mesh: `scale` is the body's largest
// stretch, `clipW` the clip-space depth of its centre and `pixelsPerUnit` how many pixels one world
// unit covers at depth 1 (the projection's y scale times half the viewport's height). Level 0 when
// the eye is at or inside the body.
int DetailLevel(const MeshLevels& mesh, float scale, float clipW, float pixelsPerUnit);

// A mesh kept on the CPU to pick, for one body, the triangles that can show.
struct CullMesh {
    std::vector<glm::vec3> corners;
    std::vector<uint16_t> indices;
    std::vector<glm::vec4> planes;  // per triangle: its winding's unit normal and offset
    float radius = 0.0f;            // bounds every corner, at scale 1
    // The corners and triangles of a mesh of fewer than 65536 corners; the radius is left to fill.
    static CullMesh From(const MeshData& mesh);
};

// What a body is seen through.
struct BodyView {
    std::array<glm::vec4, 6> planes{};  // the view volume's, inside where positive
    glm::vec3 eye{0.0f};
    bool mirrors = false;  // the view matrix turns the world's handedness
    glm::mat4 viewProj{1.0f};
    glm::vec4 viewport{0.0f};  // x, y, width, height in pixels
    // The view volume's planes taken from the rows of the projection.
    static BodyView Of(const glm::mat4& viewProj, const glm::mat4& view, const glm::vec3& eye,
                       const glm::vec4& viewport);
};

class TriangleCuller {
public:
    // The triangles (index triples) of a body of `mesh` placed by the affine `model` that can show:
    // none wholly outside one of the view's planes, none so small it covers no pixel's centre, and
    // with `cullBack` none the GL would cull as facing away from the eye (clockwise on screen is
    // the front). Valid until the next call.
    const std::vector<uint16_t>& Shown(const CullMesh& mesh, const glm::mat4& model, const BodyView& view,
                                       bool cullBack);

private:
    std::vector<uint8_t> outside_;   // per corner: the cutting planes it lies outside
    std::vector<glm::vec3> window_;  // per corner: its pixel position and clip depth
    std::vector<uint16_t> shown_;
};

}  // namespace app
