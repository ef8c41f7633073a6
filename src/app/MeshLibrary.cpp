/*
 * Keeps the GL buffers and vertex arrays for each mesh kind at its levels of detail, and draws
 * them in two ways. Draw sends many bodies at once, reading their values from the shared instance
 * buffer given to Build. DrawAlone sends one body with the triangles the culler picked on the CPU,
 * for levels where DrawsAlone says yes. Build has to come before either, and building, drawing and
 * releasing need the GL context current.
 */
#include "app/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <vector>

namespace app {

namespace {

// Sent a body at a time from this many triangles on: the triangles a body's own draw leaves out
// (about half of them face away) cost a software rasteriser's vertex stage more than a draw call.
// A rock at the steps between its splits has 112 to 224 of them, and the busiest frames show dozens.
constexpr GLsizei kAloneFromTriangles = 112;

}  // namespace

// The context must still be current here unless Release has already run; after that no handles
// remain and GL is not called.
MeshLibrary::~MeshLibrary() {
    Release();
}

// Zeroing the shared handle and clearing the levels makes a second call harmless, which Build
// relies on when it starts with one.
void MeshLibrary::Release() {
    if (aloneIbo_) glDeleteBuffers(1, &aloneIbo_);
    aloneIbo_ = 0;
    for (auto& levels : meshes_) {
        for (Gpu& m : levels) {
            if (m.aloneVao) glDeleteVertexArrays(1, &m.aloneVao);
            if (m.vao) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo) glDeleteBuffers(1, &m.vbo);
            if (m.ibo) glDeleteBuffers(1, &m.ibo);
        }
        levels.clear();
    }
}

void MeshLibrary::Build(GLuint instanceBuffer, const MeshSet& meshes) {
    Release();
    // Must exist before the uploads, because each separate vertex array records this buffer as its
    // index source.
    glGenBuffers(1, &aloneIbo_);
    for (size_t k = 0; k < kKinds; ++k) {
        meshes_[k].resize(meshes[k].levels.size());
        for (size_t level = 0; level < meshes[k].levels.size(); ++level)
            Upload(meshes_[k][level], instanceBuffer, meshes[k].levels[level]);
        shapes_[k].error = meshes[k].error;
        shapes_[k].radius = meshes[k].radius;
        // Set after Upload, which replaces the whole cull mesh and would overwrite a radius stored
        // earlier.
        for (Gpu& level : meshes_[k]) level.cull.radius = meshes[k].radius;
    }
    // Otherwise a later index buffer binding elsewhere would change the last mesh's vertex array.
    glBindVertexArray(0);
}

// Vertices are six floats each, three for attribute 0 and three for attribute 1. The index buffer
// binding is stored in the bound vertex array, so g.vao has to be bound before it.
void MeshLibrary::Upload(Gpu& g, GLuint instanceBuffer, const MeshData& data) {
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // Every mesh has fewer than 65536 corners: two bytes an index halve what the GL holds for them.
    if (std::all_of(data.indices.begin(), data.indices.end(), [](unsigned i) { return i <= 0xFFFFu; })) {
        // Index 65535 still fits this path; 65536 takes the other. The narrow copy may die at the
        // end of the block, since glBufferData copies it.
        const std::vector<uint16_t> narrow(data.indices.begin(), data.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)),
                     narrow.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
    }
    g.count = static_cast<GLsizei>(data.indices.size());
    // 336 indices are the least that qualify. Wide indices are excluded because DrawAlone sends
    // 16-bit ones.
    if (g.count / 3 >= kAloneFromTriangles && g.indexType == GL_UNSIGNED_SHORT) {
        g.cull = CullMesh::From(data);
        // Shares the vertex buffer but takes its indices from the shared buffer. Attributes 2 to 7
        // stay disabled in it, which lets DrawAlone supply them as constants.
        glGenVertexArrays(1, &g.aloneVao);
        glBindVertexArray(g.aloneVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, aloneIbo_);
        // Back to the main array, or the instance attributes below would be recorded in the
        // separate one.
        glBindVertexArray(g.vao);
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(render::MeshInstance);
    // A matrix takes four attribute slots, one per column: column 2 goes to attribute 4 at 32
    // bytes past model. The divisor of 1 advances them once per body instead of once per vertex.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(static_cast<GLuint>(2 + c));
        glVertexAttribPointer(
            static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(render::MeshInstance, model) + sizeof(float) * 4 * c));
        glVertexAttribDivisor(static_cast<GLuint>(2 + c), 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(render::MeshInstance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    // Reads two floats starting at style, so emissive must directly follow it in MeshInstance;
    // DrawAlone passes the same pair.
    glVertexAttribPointer(7, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(render::MeshInstance, style)));
    glVertexAttribDivisor(7, 1);
}

// Returns the triangles sent: 336 indices for 10 bodies give 1120. The level is clamped, so 7 of
// three levels draws the last. Bodies are read from the start of the instance buffer, which must
// already hold them.
long long MeshLibrary::Draw(render::MeshKind kind, int instances, int level) const {
    const auto& levels = meshes_[Index(kind)];
    if (levels.empty() || instances <= 0) return 0;
    const Gpu& g = levels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1))];
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, g.indexType, nullptr, instances);
    return static_cast<long long>(g.count / 3) * instances;
}

// Unlike Draw, a level out of range is refused, not clamped.
bool MeshLibrary::DrawsAlone(render::MeshKind kind, int level) const {
    const auto& levels = meshes_[Index(kind)];
    return level >= 0 && level < static_cast<int>(levels.size()) &&
           levels[static_cast<size_t>(level)].aloneVao != 0;
}

// Neither kind nor level is checked here, so call it after DrawsAlone returned true for the same
// pair.
long long MeshLibrary::DrawAlone(render::MeshKind kind, int level, const render::MeshInstance& body,
                                 const BodyView& seen, bool cullBack) {
    const Gpu& g = meshes_[Index(kind)][static_cast<size_t>(level)];
    const std::vector<uint16_t>& shown = culler_.Shown(g.cull, body.model, seen, cullBack);
    // No triangle to show means no GL call at all.
    if (shown.empty()) return 0;
    glBindVertexArray(g.aloneVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, aloneIbo_);
    // One buffer serves all bodies drawn alone, so its contents hold for this draw. Giving it new
    // storage each time lets the driver avoid waiting for an earlier draw that still reads the old
    // one.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shown.size() * sizeof(uint16_t)),
                 shown.data(), GL_STREAM_DRAW);
    // The body's own values stand in for the instance attributes the other vertex arrays stream.
    for (int c = 0; c < 4; ++c) glVertexAttrib4fv(static_cast<GLuint>(2 + c), &body.model[c][0]);
    glVertexAttrib4fv(6, &body.color.x);
    glVertexAttrib2f(7, body.style, body.emissive);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(shown.size()), GL_UNSIGNED_SHORT, nullptr);
    // Counts what was left after culling, not the mesh's full number.
    return static_cast<long long>(shown.size() / 3);
}

}  // namespace app
