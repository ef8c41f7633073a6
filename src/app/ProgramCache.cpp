#include "app/ProgramCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'S', 'V', 'P', 'B'};
constexpr uint32_t kVersion = 2;
// Magic, version, format, payload length, the program's key, payload checksum.
constexpr size_t kHeaderSize = 4 + 4 + 4 + 4 + 8 + 8;
// Far above any program binary a driver hands out; a bigger file is not one of ours.
constexpr off_t kMaxFileSize = off_t{64} << 20;

// Passing an earlier result as h continues that hash, as if the pieces had been one run of bytes.
uint64_t Fnv1a(const char* data, size_t size, uint64_t h = 14695981039346656037ull) {
    for (size_t i = 0; i < size; ++i) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and
        // change the hash.
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// Lowest byte first whatever the host's byte order: 2 is stored as 02 00 00 00.
void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// There is no bounds check, so Decode must confirm the header size before calling this.
uint64_t Get(const std::string& in, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

std::string ProgramCache::DefaultDir() {
    if (const char* own = std::getenv("STARVANE_PROGRAM_CACHE")) {
        return std::strcmp(own, "off") == 0 ? std::string() : std::string(own);
    }
    // A relative path is passed over and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        return std::string(xdg) + "/starvane/programs";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::string(home) + "/.cache/starvane/programs";
    }
    return {};
}

ProgramCache::ProgramCache(std::string dir, std::string driver)
    : dir_(std::move(dir)), driver_(std::move(driver)) {}

uint64_t ProgramCache::KeyFor(const char* vertexSource, const char* fragmentSource) const {
    // The sources are hashed with their terminators, so no split of one text into two collides.
    uint64_t h = Fnv1a(driver_.c_str(), driver_.size() + 1);
    h = Fnv1a(vertexSource, std::strlen(vertexSource) + 1, h);
    return Fnv1a(fragmentSource, std::strlen(fragmentSource) + 1, h);
}

std::string ProgramCache::PathFor(const char* vertexSource, const char* fragmentSource) const {
    char name[32];
    // Zero padding keeps names the same length: key 255 gives 00000000000000ff.bin.
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(KeyFor(vertexSource, fragmentSource)));
    return dir_ + "/" + name;
}

// The fields start at bytes 0, 4, 8, 12, 16 and 24, and the payload at 32. Decode reads by these
// fixed offsets, so a change of layout must be made in both.
std::string ProgramCache::Encode(uint64_t key, uint32_t format, const std::string& payload) {
    std::string out(kMagic, sizeof kMagic);
    Put32(out, kVersion);
    Put32(out, format);
    Put32(out, static_cast<uint32_t>(payload.size()));
    Put64(out, key);
    Put64(out, Fnv1a(payload.data(), payload.size()));
    out += payload;
    return out;
}

bool ProgramCache::Decode(const std::string& bytes, uint64_t key, uint32_t& format, std::string& payload) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    if (Get(bytes, 4, 4) != kVersion) return false;
    const uint64_t length = Get(bytes, 12, 4);
    // The size check above keeps the subtraction from wrapping. The match is exact: a 100-byte
    // payload needs a file of 132 bytes, and 131 or 133 is refused.
    if (length == 0 || bytes.size() - kHeaderSize != length) return false;
    // A whole file under another program's name (copied or renamed) would link the wrong program.
    if (Get(bytes, 16, 8) != key) return false;
    if (Get(bytes, 24, 8) != Fnv1a(bytes.data() + kHeaderSize, length)) return false;
    // The outputs are set only after the last check, so a refused file leaves the caller's values
    // untouched.
    format = static_cast<uint32_t>(Get(bytes, 8, 4));
    payload.assign(bytes, kHeaderSize, length);
    return true;
}

bool ProgramCache::Read(const char* vertexSource, const char* fragmentSource, uint32_t& format,
                        std::string& payload) const {
    if (!enabled()) return false;
    // Whatever stands under the name, the start must go on: only a regular file is read, a FIFO
    // must not wait for a writer, a link (to /dev/zero, say) is not followed, and a read error is
    // a missing file. Each is compiled again, and the write that follows replaces it if it can.
    const int fd =
        ::open(PathFor(vertexSource, fragmentSource).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string bytes;
    bool whole = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (whole) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        whole = got == bytes.size();
    }
    ::close(fd);
    return whole && Decode(bytes, KeyFor(vertexSource, fragmentSource), format, payload);
}

bool ProgramCache::Write(const char* vertexSource, const char* fragmentSource, uint32_t format,
                         const std::string& payload) const {
    if (!enabled() || payload.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string path = PathFor(vertexSource, fragmentSource);
    // Another copy of the game may be writing the same program: each writes its own scratch file.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        const std::string bytes = Encode(KeyFor(vertexSource, fragmentSource), format, payload);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    std::error_code probe;
    if (ec && fs::is_directory(fs::symlink_status(path, probe))) {
        // A file cannot replace a folder; an empty one (nothing of anyone's in it) can make way.
        if (fs::remove(path, probe)) fs::rename(temp, path, ec);
    }
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

void ProgramCache::Forget(const char* vertexSource, const char* fragmentSource) const {
    if (!enabled()) return;
    std::error_code ec;
    // The error_code overload does not throw on filesystem errors, and a file that is already gone
    // is not an error.
    fs::remove(PathFor(vertexSource, fragmentSource), ec);
}

}  // namespace app
