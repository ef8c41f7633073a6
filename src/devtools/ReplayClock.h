#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/core/Clock.h"

// The clock of a recorded or replayed run: the start time the recording wrote, moved on by the real
// time handed to each frame. Both sides see the same time at the same frame, whatever the wall
// clock does while the replay runs.
class ReplayClock : public platform::Clock {
public:
    // No run starts after 1 January 2200. The clock counts nanoseconds from 1970 in 64 bits, which
    // ends in 2262: this leaves room on top for the frames' own time (some thirty years at most, for
    // the longest replay the reader takes at its longest frame time).
    static constexpr int64_t kMaxStartMs = 7258118400000;

    // A start outside 1970 to 2200 is moved to the nearer end; a replay's reader refuses one first.
    explicit ReplayClock(int64_t startMs)
        : start_(TimePoint(std::chrono::milliseconds(std::clamp<int64_t>(startMs, 0, kMaxStartMs)))) {}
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
