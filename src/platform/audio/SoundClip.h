#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundClipDef.h"

namespace platform {

// A sound effect as samples: 48 kHz, mono, 32-bit float in -1..1. Clips are immutable once built and
// shared between the channels that play them (and the mixing thread).
class SoundClip {
public:
    static constexpr int kSampleRate = 48000;

    SoundClip(std::string name, std::vector<float> samples, bool loopable = false);

    // Renders a description into samples. The same description always gives the same samples.
    // A description without layers gives an empty clip of length 0.
    static std::shared_ptr<const SoundClip> Synthesize(const SoundClipDef& def);
    // The same, rendered once per process: every later ask with an equal description (from any
    // thread, any scene) gets the clip made the first time.
    static std::shared_ptr<const SoundClip> Shared(const SoundClipDef& def);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int frameCount() const { return static_cast<int>(samples_.size()); }
    // Seconds.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(kSampleRate); }
    bool loopable() const { return loopable_; }
    // The largest absolute sample.
    float peak() const { return peak_; }

private:
    std::string name_;
    std::vector<float> samples_;
    bool loopable_;
    float peak_ = 0.0f;
};

}  // namespace platform
