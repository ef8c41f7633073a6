#pragma once

#include <array>
#include <vector>

#include "app/Gl.h"
#include "app/MeshShapes.h"
#include "render/RenderFrame.h"

namespace app {

// The game's meshes on the GPU, each kind with its coarser levels where it has them.
class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // Uploads every mesh, in place of any uploaded before; the instance buffer is bound to
    // attributes 2..8 of each vertex array.
    void Build(GLuint instanceBuffer, const MeshSet& meshes);
    // Draws `instances` of a kind's mesh at `level` (0 the full one); returns the triangles sent.
    long long Draw(render::MeshKind kind, int instances, int level = 0) const;
    // Whether a level has enough triangles that sending one body's alone, only those that can show,
    // costs less than sending them all with the others of its kind.
    bool DrawsAlone(render::MeshKind kind, int level) const;
    // Draws one body at such a level with only the triangles that can show: none wholly outside one
    // of the view's planes, none so small it covers no pixel's centre, and with `cullBack` none the
    // GL would cull as facing away from the eye (clockwise on screen is the front); returns the
    // triangles sent.
    long long DrawAlone(render::MeshKind kind, int level, const render::MeshInstance& body,
                        const BodyView& view, bool cullBack);

    int Levels(render::MeshKind kind) const { return static_cast<int>(meshes_[Index(kind)].size()); }
    // The level that looks like the full mesh for a body of largest stretch `scale` at clip depth
    // `clipW` (see DetailLevel).
    int LevelFor(render::MeshKind kind, float scale, float clipW, float pixelsPerUnit) const {
        return DetailLevel(shapes_[Index(kind)], scale, clipW, pixelsPerUnit);
    }
    float Radius(render::MeshKind kind) const { return shapes_[Index(kind)].radius; }

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        GLenum indexType = GL_UNSIGNED_INT;
        // A level drawn a body at a time: its vertex array reads the body from constant attributes
        // and the triangles from the shared per-body index buffer; its triangles on the CPU.
        GLuint aloneVao = 0;
        CullMesh cull;
    };
    static size_t Index(render::MeshKind kind) { return static_cast<size_t>(kind); }
    void Upload(Gpu& g, GLuint instanceBuffer, const MeshData& data);
    void Release();

    static constexpr size_t kKinds = static_cast<size_t>(render::MeshKind::Count);
    std::array<std::vector<Gpu>, kKinds> meshes_{};  // by level
    std::array<MeshLevels, kKinds> shapes_{};        // their errors and radius; no vertices kept
    GLuint aloneIbo_ = 0;                            // the triangles of the body drawn alone
    TriangleCuller culler_;
};

}  // namespace app
