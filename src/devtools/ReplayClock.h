#pragma once

#include <chrono>
#include <cstdint>

#include "platform/Clock.h"

// The clock of a recorded or replayed run: the start time the recording wrote, moved on by the real
// time handed to each frame. Both sides see the same time at the same frame, whatever the wall
// clock does while the replay runs.
class ReplayClock : public platform::Clock {
public:
    explicit ReplayClock(int64_t startMs) : start_(TimePoint(std::chrono::milliseconds(startMs))) {}
    TimePoint UtcNow() const override {
        return start_ +
               std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds_));
    }
    void Advance(float realSeconds) { seconds_ += static_cast<double>(realSeconds); }

    static int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

private:
    TimePoint start_;
    double seconds_ = 0.0;
};
