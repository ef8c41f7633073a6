#pragma once

#include <cstdint>

namespace app {

// Holds the window to the game's target frame rate with vertical sync off: sleeps most of the wait and
// spins the last millisecond, which keeps frame times even on a desktop scheduler.
class FramePacer {
public:
    FramePacer();
    // Waits until one frame at `targetFps` has passed since the previous call; returns the real seconds
    // since then. A target of 0 or less means as fast as possible. The first call does not wait.
    double Wait(int targetFps);

private:
    uint64_t last_ = 0;
    double frequency_ = 1.0;
    bool first_ = true;
};

}  // namespace app
