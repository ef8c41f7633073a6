#pragma once

#include <string>

#include "app/Gl.h"

namespace app {

// A linked vertex + fragment program; compile errors are logged with the program's name.
class GlProgram {
public:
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
    GLuint id_ = 0;
};

}  // namespace app
