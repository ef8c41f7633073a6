#pragma once

#include <array>

#include "app/Gl.h"
#include "app/MeshShapes.h"
#include "render/RenderFrame.h"

namespace app {

// The game's meshes on the GPU, each kind with its coarse form where it has one.
class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads every mesh; the instance buffer is bound to attributes 2..8 of each vertex array.
    void Build(GLuint instanceBuffer, const MeshSet& meshes);
    void Draw(render::MeshKind kind, int instances, bool coarse = false) const;

    bool HasCoarse(render::MeshKind kind) const { return meshes_[Index(kind)][1].count > 0; }
    int CoarseSubdivisions(render::MeshKind kind) const { return coarseSubdivisions_[Index(kind)]; }
    float Radius(render::MeshKind kind) const { return radius_[Index(kind)]; }

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLenum indexType = GL_UNSIGNED_INT;
    };
    static size_t Index(render::MeshKind kind) { return static_cast<size_t>(kind); }
    void Upload(Gpu& g, GLuint instanceBuffer, const MeshData& data);

    static constexpr size_t kKinds = static_cast<size_t>(render::MeshKind::Count);
    std::array<std::array<Gpu, 2>, kKinds> meshes_{};  // full, coarse
    std::array<int, kKinds> coarseSubdivisions_{};
    std::array<float, kKinds> radius_{};
};

}  // namespace app
