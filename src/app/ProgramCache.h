#pragma once

#include <cstdint>
#include <string>

namespace app {

// Linked GL programs kept on disk between runs. A start that finds them gives the driver their
// binaries and compiles no shader source at all, which also spares it building its whole library
// of GLSL built-ins (several megabytes, kept for the life of the context) before the first frame.
//
// One file per program, named by a hash of the driver and both sources. A file carries that key, its
// length and a checksum, so a torn, damaged or misplaced one is never handed to the driver; one the
// driver refuses (a new driver version) is simply compiled again and replaced.
class ProgramCache {
public:
    // STARVANE_PROGRAM_CACHE if set ("off" for none), else $XDG_CACHE_HOME/starvane/programs, else
    // $HOME/.cache/starvane/programs; empty when there is nowhere to keep them.
    static std::string DefaultDir();

    ProgramCache() = default;
    // `driver` names what made the binaries (vendor, renderer, version): another driver gets
    // files of its own instead of replacing these.
    ProgramCache(std::string dir, std::string driver);

    bool enabled() const { return !dir_.empty(); }
    uint64_t KeyFor(const char* vertexSource, const char* fragmentSource) const;
    std::string PathFor(const char* vertexSource, const char* fragmentSource) const;
    // False when there is no file, it is not whole, or what has its name is no regular file or
    // cannot be read (a folder, a FIFO, a device, a link, a disk error): never blocks, never throws.
    bool Read(const char* vertexSource, const char* fragmentSource, uint32_t& format,
              std::string& payload) const;
    // Written beside and renamed into place, so a reader never sees half a file.
    bool Write(const char* vertexSource, const char* fragmentSource, uint32_t format,
               const std::string& payload) const;
    void Forget(const char* vertexSource, const char* fragmentSource) const;

    static std::string Encode(uint64_t key, uint32_t format, const std::string& payload);
    // False unless the bytes are one whole file for the program of this key.
    static bool Decode(const std::string& bytes, uint64_t key, uint32_t& format, std::string& payload);

private:
    std::string dir_;
    std::string driver_;
};

}  // namespace app
