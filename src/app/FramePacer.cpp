#include "app/FramePacer.h"

#include <SDL.h>

namespace app {

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()), frequency_(double(SDL_GetPerformanceFrequency())) {}

double FramePacer::Wait(int targetFps) {
    if (first_) {
        // Nothing was shown yet, so there is nothing to keep pace with: the first frame goes at
        // once, and steps the game by one frame as the frames after it do.
        first_ = false;
        const uint64_t now = SDL_GetPerformanceCounter();
        const double since = double(now - last_) / frequency_;
        last_ = now;
        return targetFps > 0 ? 1.0 / targetFps : since;
    }
    if (targetFps > 0) {
        const double budget = 1.0 / targetFps;
        for (;;) {
            const double waited = double(SDL_GetPerformanceCounter() - last_) / frequency_;
            const double left = budget - waited;
            if (left <= 0.0) break;
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = double(now - last_) / frequency_;
    last_ = now;
    return dt;
}

}  // namespace app
