#pragma once

#include <array>
#include <vector>

#include "app/Gl.h"
#include "render/RenderFrame.h"

namespace app {

// The procedural meshes of the game, built once at start: rocks and cave boulders are noise-displaced
// icospheres, planets smooth spheres, and simple solids for the player models.
struct MeshData {
    std::vector<float> vertices;  // position xyz, normal xyz
    std::vector<unsigned> indices;
};

MeshData BuildMesh(render::MeshKind kind);
// Every mesh of the game, by kind: plain CPU work, so it may run on any thread.
using MeshSet = std::array<MeshData, static_cast<size_t>(render::MeshKind::Count)>;
MeshSet BuildMeshes();

class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads every mesh; the instance buffer is bound to attributes 2..8 of each vertex array.
    void Build(GLuint instanceBuffer, const MeshSet& meshes);
    void Draw(render::MeshKind kind, int instances) const;

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::array<Gpu, static_cast<size_t>(render::MeshKind::Count)> meshes_{};
};

}  // namespace app
