#pragma once

#include <vector>

#include "platform/audio/AudioOutput.h"

namespace platform {

// An output with no device: each frame it advances the channels by as much sound as the frame's
// real time lasts, without mixing it (nobody would hear it), and keeps how loud it could have been
// so tests can tell sound from silence.
class SilentAudioOutput : public AudioOutput {
public:
    bool Start(AudioSystem& system) override;
    void Stop() override { system_ = nullptr; }
    void Update(float realDt) override;
    const char* name() const override { return "silent"; }
    bool heard() const override { return false; }

    // The loudest a channel could have sounded during the last Update (AudioSystem::Advance).
    float lastPeak() const { return lastPeak_; }
    // Sample frames mixed since Start.
    long long framesMixed() const { return framesMixed_; }

private:
    AudioSystem* system_ = nullptr;
    double carry_ = 0.0;  // fraction of a sample frame left over from earlier frames
    float lastPeak_ = 0.0f;
    long long framesMixed_ = 0;
};

}  // namespace platform
