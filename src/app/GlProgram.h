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
    // Build in two halves: Send hands the compile and link to the driver without waiting for them,
    // Finish waits and says whether the program built. Programs sent together are built while the
    // caller goes on, and are waited for once (each wait is a round trip to a browser's GPU process).
    void Send(const char* name, const char* vertexSource, const char* fragmentSource);
    bool Finish();
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }
    bool built() const { return id_ != 0 && !sent(); }
    bool sent() const { return vertex_ != 0; }

private:
    bool FromCache(const char* vertexSource, const char* fragmentSource);
    void Store(const char* vertexSource, const char* fragmentSource) const;

    GLuint id_ = 0;
    // While sent and not finished: the stages (for their logs if the link fails), the name, and the
    // sources the cache stores the program under.
    GLuint vertex_ = 0, fragment_ = 0;
    std::string name_, vertexSource_, fragmentSource_;
};

}  // namespace app
