// Preloaded (LD_PRELOAD) into a real program: every read(2) of the file named by
// STARVANE_READ_EIO_PATH fails with EIO, as a failing disk's does. Opening and stat-ing it work, so
// the program meets the error only where a bad sector would show it. The path is compared with
// what /proc says the descriptor names, so give it without links.
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    static const char* const failing = getenv("STARVANE_READ_EIO_PATH");
    if (failing && *failing) {
        char link[64];
        char target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            if (strcmp(target, failing) == 0) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd, buffer, count);
}
