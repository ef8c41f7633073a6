#include "app/GlProgram.h"

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace app {

namespace {

// Borrowed, and shared by every GlProgram; null turns both lookup and storing off.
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

// The compile is only sent: its status is asked for when the link fails. Each status query waits
// for the driver (in a browser, a round trip to its GPU process), and the link's status already
// says whether both stages compiled.
GLuint Compile(GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    const std::string text = ForTarget(source);
    const char* target = text.c_str();
    glShaderSource(s, 1, &target, nullptr);
    glCompileShader(s);
    return s;
}

// Logs a stage's compile log when that stage is what failed; false then.
bool CompiledOrLogged(const char* name, GLenum type, GLuint s) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    platform::Log::Error(std::string("Shader ") + name +
                         (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed: " + log.data());
    return false;
}

}  // namespace

GlProgram::~GlProgram() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (id_) glDeleteProgram(id_);
}

void GlProgram::UseCache(const ProgramCache* c) {
    // A disabled cache becomes null, so the other methods need to test only the pointer.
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
    // Zero means the driver offers no binary; the program stays usable, it is just not stored.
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
    Send(name, vs, fs);
    return Finish();
}

void GlProgram::Send(const char* name, const char* vs, const char* fs) {
    if (cache && FromCache(vs, fs)) return;
    vertex_ = Compile(GL_VERTEX_SHADER, vs);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fs);
    name_ = name;
    if (cache) {
        vertexSource_ = vs;
        fragmentSource_ = fs;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex_);
    glAttachShader(id_, fragment_);
    if (cache) glProgramParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(id_);
}

bool GlProgram::Finish() {
    if (!sent()) return id_ != 0;
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        // A stage that did not compile says why; only when both did is it the link that failed.
        const bool vertexOk = CompiledOrLogged(name_.c_str(), GL_VERTEX_SHADER, vertex_);
        const bool fragmentOk = CompiledOrLogged(name_.c_str(), GL_FRAGMENT_SHADER, fragment_);
        if (vertexOk && fragmentOk) {
            char log[2048] = {};
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            platform::Log::Error("Program " + name_ + " failed to link: " + log);
        }
    }
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    if (!ok) {
        // Unbuilt, so a caller with a fallback program takes it instead of drawing with this one.
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (cache) Store(vertexSource_.c_str(), fragmentSource_.c_str());
    vertexSource_.clear();
    fragmentSource_.clear();
    return true;
}

}  // namespace app
