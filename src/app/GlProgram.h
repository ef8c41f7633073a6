#pragma once

#include <string>

#include "app/Gl.h"
#include "app/ProgramCache.h"

namespace app {

// A linked vertex + fragment program; compile errors are logged with the program's name.
class GlProgram {
public:
    // Programs built from now on are looked up in, and stored to, this cache (null or a disabled one
    // for none). It must outlive the builds; binaries only work in the context family that made them.
    static void UseCache(const ProgramCache* cache);

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    bool built() const { return id_ != 0; }

private:
    bool FromCache(const char* vertexSource, const char* fragmentSource);
    void Store(const char* vertexSource, const char* fragmentSource) const;

    GLuint id_ = 0;
};

}  // namespace app
