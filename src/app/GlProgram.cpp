#include "app/GlProgram.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace app {

namespace {

const ProgramCache* cache = nullptr;

// The shaders are written for OpenGL 3.3 core. The browser's WebGL2 takes the same text as GLSL ES
// 3.00 once its first line says so and a precision is given for every stage.
std::string ForTarget(const char* source) {
#ifdef __EMSCRIPTEN__
    static constexpr char kDesktop[] = "#version 330 core\n";
    std::string text = source;
    if (text.rfind(kDesktop, 0) == 0) {
        text.replace(0, sizeof kDesktop - 1,
                     "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                     "precision highp sampler2D;\n");
    }
    return text;
#else
    return source;
#endif
}

GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    const std::string text = ForTarget(source);
    const char* target = text.c_str();
    glShaderSource(s, 1, &target, nullptr);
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

void GlProgram::UseCache(const ProgramCache* c) {
    cache = c && c->enabled() ? c : nullptr;
}

bool GlProgram::FromCache(const char* vs, const char* fs) {
    uint32_t format = 0;
    std::string payload;
    if (!cache->Read(vs, fs, format, payload)) return false;
    const GLuint id = glCreateProgram();
    glProgramBinary(id, static_cast<GLenum>(format), payload.data(), static_cast<GLsizei>(payload.size()));
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Most often a driver update: the program is built from source again and stored anew.
        glDeleteProgram(id);
        cache->Forget(vs, fs);
        return false;
    }
    id_ = id;
    return true;
}

void GlProgram::Store(const char* vs, const char* fs) const {
    GLint length = 0;
    glGetProgramiv(id_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string payload(static_cast<size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(id_, length, &written, &format, payload.data());
    if (written <= 0) return;
    payload.resize(static_cast<size_t>(written));
    if (!cache->Write(vs, fs, format, payload)) {
        platform::Log::Info("program cache: cannot write " + cache->PathFor(vs, fs));
    }
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs) {
    if (cache && FromCache(vs, fs)) return true;
    const GLuint v = Compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = Compile(name, GL_FRAGMENT_SHADER, fs);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    if (cache) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id_);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        platform::Log::Error(std::string("Program ") + name + " failed to link: " + log);
        // Unbuilt, so a caller with a fallback program takes it instead of drawing with this one.
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cache) Store(vs, fs);
    return true;
}

}  // namespace app
