#include "app/GlProgram.h"

#include <vector>

#include "platform/Log.h"

namespace app {

namespace {

GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        platform::Log::Error(std::string("Shader ") + name +
                             (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " failed: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
    const GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return false;
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        platform::Log::Error(std::string("Program ") + name + " failed to link: " + log);
        return false;
    }
    return true;
}

}  // namespace app
