#include "app/StartupTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

#ifndef __EMSCRIPTEN__
namespace {

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
long StatusKb(const char* text, const char* name) {
    // The first match counts; atol skips the blanks before the digits and stops at the unit. A
    // missing name gives 0.
    const char* at = std::strstr(text, name);
    return at ? std::atol(at + std::strlen(name)) : 0;
}

}  // namespace
#endif

void StartupMark(const char* step) {
#ifdef __EMSCRIPTEN__
    // The page has no stderr to read and no /proc: each step is a mark on the page's own timeline
    // (performance.getEntriesByType('mark')), beside the fetches' resource timings.
    EM_ASM({ performance.mark('starvane ' + UTF8ToString($0)); }, step);
#else
    static const bool on = std::getenv("STARVANE_STARTUP_TRACE") != nullptr;
    if (!on) return;
    using Clock = std::chrono::system_clock;
    static const Clock::time_point first = Clock::now();
    const Clock::time_point now = Clock::now();
    char status[4096] = {};
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        const size_t n = std::fread(status, 1, sizeof status - 1, f);
        status[n] = '\0';
        std::fclose(f);
    }
    const long long epochNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    std::fprintf(stderr, "startup: %-14s %lld ns %8.1f ms  rss %6.1f MiB  peak %6.1f MiB\n", step, epochNs,
                 std::chrono::duration<double, std::milli>(now - first).count(),
                 static_cast<double>(StatusKb(status, "VmRSS:")) / 1024.0,
                 static_cast<double>(StatusKb(status, "VmHWM:")) / 1024.0);
#endif
}

}  // namespace app
