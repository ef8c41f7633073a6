#pragma once

namespace app {

// With STARVANE_STARTUP_TRACE set, each step of the way to the first frame prints one line to
// stderr: the wall clock (nanoseconds since the epoch, so a script that noted when it launched the
// program can tell the whole time to that step), the milliseconds since main, and the resident and
// peak memory. Without it a mark costs one branch.
void StartupMark(const char* step);

}  // namespace app
