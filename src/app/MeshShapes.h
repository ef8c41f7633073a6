#pragma once

#include <array>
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

// A body made from a sphere also has a coarser mesh, split once less: the same vertices where both
// have one, so switching between them never moves the body's shape, only its finest bumps.
struct MeshLevels {
    MeshData full;
    MeshData coarse;             // empty where the kind has none
    int coarseSubdivisions = 0;  // of the coarse mesh's sphere
    float radius = 0.0f;         // farthest vertex from the mesh's centre, at scale 1
};
using MeshSet = std::array<MeshLevels, static_cast<size_t>(render::MeshKind::Count)>;
MeshSet BuildMeshes();

// How far, in pixels, the coarse mesh's outline may fall inside the true one.
constexpr float kCoarseOutlineErrorPx = 0.1f;
// Whether a body of bound radius `radius` (world units, its scale applied) at clip-space depth
// `clipW` looks the same drawn with a mesh split `coarseSubdivisions` times; `pixelsPerUnit` is
// how many pixels one world unit covers at depth 1 (the projection's y scale times half the
// viewport's height).
bool CoarseMeshFits(float radius, float clipW, float pixelsPerUnit, int coarseSubdivisions);

}  // namespace app
