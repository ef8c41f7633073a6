// Preloaded into the game (LD_PRELOAD) to make the disk under one file fail the way a failing disk
// does: pread on that file, from a given offset on, ends in EIO. SQLite's own file layer then reports
// what it reports for a real bad sector, so the game meets the very error a player's disk gives it.
//   STARVANE_EIO_FILE   the file's path, or its name (compared with the end of the opened path)
//   STARVANE_EIO_FROM   the first failing byte offset (4096 when unset: every page but the first)
//   STARVANE_EIO_COUNT  how many reads fail before the disk recovers (unset: every one, for good)
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

std::atomic<long> failuresLeft{-2};  // -2: not read yet; -1: fail for good

long FailuresLeft() {
    long left = failuresLeft.load();
    if (left != -2) return left;
    const char* count = std::getenv("STARVANE_EIO_COUNT");
    long wanted = count && *count ? std::strtol(count, nullptr, 10) : -1;
    long expected = -2;
    failuresLeft.compare_exchange_strong(expected, wanted);
    return failuresLeft.load();
}

bool OnTheFailingFile(int fd, off_t offset) {
    const char* file = std::getenv("STARVANE_EIO_FILE");
    if (!file || !*file) return false;
    const char* from = std::getenv("STARVANE_EIO_FROM");
    if (offset < (from && *from ? std::strtoll(from, nullptr, 10) : 4096)) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    const size_t len = std::strlen(file);
    if (static_cast<size_t>(n) < len || std::strcmp(path + n - len, file) != 0) return false;
    // A bare name must match a whole file name, not the tail of a longer one.
    return static_cast<size_t>(n) == len || file[0] == '/' || path[n - len - 1] == '/';
}

bool Fails(int fd, off_t offset) {
    if (!OnTheFailingFile(fd, offset)) return false;
    long left = FailuresLeft();
    while (left != -1) {
        if (left == 0) return false;
        if (failuresLeft.compare_exchange_weak(left, left - 1)) return true;
    }
    return true;
}

// The read itself, or the disk's error for it. `next` is the real function of that name.
ssize_t Read(PreadFn next, int fd, void* buf, size_t count, off_t offset) {
    if (Fails(fd, offset)) {
        errno = EIO;
        return -1;
    }
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    return next(fd, buf, count, offset);
}

}  // namespace

extern "C" {

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
    static const auto next = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread"));
    return Read(next, fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
    static const auto next = reinterpret_cast<PreadFn>(::dlsym(RTLD_NEXT, "pread64"));
    return Read(next, fd, buf, count, offset);
}

}  // extern "C"
