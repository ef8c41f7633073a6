#include "platform/audio/SilentAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"

namespace platform {

bool SilentAudioOutput::Start(AudioSystem& system) {
    system_ = &system;
    carry_ = 0.0;
    framesMixed_ = 0;
    return true;
}

void SilentAudioOutput::Update(float realDt) {
    lastPeak_ = 0.0f;
    if (!system_ || !std::isfinite(realDt) || realDt <= 0.0f) return;
    carry_ += static_cast<double>(realDt) * SoundClip::kSampleRate;
    const double whole = std::floor(carry_);
    carry_ -= whole;
    // A stall of many seconds is still mixed in full, chunk by chunk, so channels end on time.
    long long frames = static_cast<long long>(whole);
    constexpr long long kChunk = 4096;
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, kChunk));
        lastPeak_ = std::max(lastPeak_, system_->Advance(n));
        frames -= n;
        framesMixed_ += n;
    }
}

}  // namespace platform
