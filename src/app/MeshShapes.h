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

// A body made from a sphere also has coarser meshes, each split once less than the one before, down
// to the bare icosahedron: the same vertices where both have one, so switching between them never
// moves the body's corners, only takes away its finer bumps.
struct MeshLevels {
    std::vector<MeshData> levels;  // [0] the game's own mesh, then each split once less
    // Per level: how far its surface may stray from the game's own mesh's, at scale 1 (0 for [0]).
    std::vector<float> error;
    float radius = 0.0f;  // farthest vertex from the mesh's centre, at scale 1
};
using MeshSet = std::array<MeshLevels, static_cast<size_t>(render::MeshKind::Count)>;
MeshSet BuildMeshes();

// How far, in pixels, a coarser mesh's surface may fall from the game's own mesh on screen: at most
// a pixel's shift of an outline here and there, where the finer mesh's bumps were a pixel or two
// across.
constexpr float kDetailErrorPx = 1.0f;
// The coarsest of a body's levels that looks like its full mesh: `scale` is the body's largest
// stretch, `clipW` the clip-space depth of its centre and `pixelsPerUnit` how many pixels one world
// unit covers at depth 1 (the projection's y scale times half the viewport's height). Level 0 when
// the eye is at or inside the body.
int DetailLevel(const MeshLevels& mesh, float scale, float clipW, float pixelsPerUnit);

}  // namespace app
