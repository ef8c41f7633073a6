/*
 * Owns the channels and the output, and moves playback forward by one of two routes. A device
 * calls Mix for samples, while the silent output calls Advance from Update; both go through PlayOn
 * for each channel. The mutex guards the channels, master volume and pause flag, but not the
 * output pointer, which SetOutput replaces without locking.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SilentAudioOutput.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"

namespace platform {

AudioSystem::AudioSystem() : AudioSystem(std::make_unique<SilentAudioOutput>()) {}

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output) {
    SetOutput(std::move(output));
}

AudioSystem::~AudioSystem() {
    // The device thread must be gone before the channels it mixes.
    if (output_) output_->Stop();
    output_.reset();
}

AudioChannel& AudioSystem::CreateChannel() {
    std::lock_guard lock(mutex_);
    // Each channel is a separate allocation, so references given out earlier survive growth of the
    // vector. Plain new is used because the constructor is private and make_unique cannot reach
    // it.
    channels_.push_back(std::unique_ptr<AudioChannel>(new AudioChannel(*this)));
    return *channels_.back();
}

size_t AudioSystem::channelCount() const {
    std::lock_guard lock(mutex_);
    return channels_.size();
}

int AudioSystem::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(channels_.begin(), channels_.end(), [](const auto& c) { return c->playing_; }));
}

std::shared_ptr<const SoundClip> AudioSystem::LoadClip(const SoundClipDef& def) {
    return SoundClip::Synthesize(def);
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    // Stop comes before the assignment that destroys the old output, so its thread has finished
    // with Mix by then.
    if (output_) output_->Stop();
    output_ = std::move(output);
    if (!output_) output_ = std::make_unique<SilentAudioOutput>();
    if (output_->Start(*this)) {
        if (output_->heard()) HeardOutputStarted.Raise();
        return;
    }
    Log::Warning(std::string("Audio output \"") + output_->name() + "\" did not start; sound is off");
    output_ = std::make_unique<SilentAudioOutput>();
    // The silent output's Start always succeeds, so output_ is usable from here on.
    output_->Start(*this);
}

void AudioSystem::Update(float realDt) {
    output_->Update(realDt);
}

float AudioSystem::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioSystem::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioSystem::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

// The caller must hold the mutex. For a 100-frame clip at position 90 and a request for 32, a
// looping channel takes 10 frames, wraps, takes 22 more and ends at position 22. A one-shot takes
// 10, stops and returns 10.
template <class Take>
int AudioSystem::PlayOn(AudioChannel& c, int frames, const Take& take) {
    if (!c.playing_) return 0;
    // An empty clip has to be refused here: with looping on, each stretch would be 0 frames long
    // and the loop below would never end.
    if (!c.clip_ || c.clip_->frameCount() == 0) {
        c.playing_ = false;
        return 0;
    }
    const int64_t length = c.clip_->frameCount();
    int done = 0;
    while (done < frames) {
        if (c.position_ >= length) {
            if (!c.loop_) {
                c.playing_ = false;
                break;
            }
            c.position_ = 0;
        }
        const int64_t n = std::min<int64_t>(frames - done, length - c.position_);
        take(done, c.position_, n);
        done += static_cast<int>(n);
        c.position_ += n;
    }
    // A one-shot that has just reached its last sample is over now, not one buffer later.
    if (!c.loop_ && c.position_ >= length) c.playing_ = false;
    return done;
}

void AudioSystem::Mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Silence is written before the pause check, so a paused system still hands back a defined
    // buffer; it also covers the part after a one-shot ends.
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_) return;
    for (auto& channel : channels_) {
        AudioChannel& c = *channel;
        const float gain = c.volume_ * masterVolume_;
        PlayOn(c, frames, [&](int done, int64_t first, int64_t n) {
            const float* src = c.clip_->samples().data() + first;
            for (int64_t i = 0; i < n; ++i) out[done + i] += src[i] * gain;
        });
    }
    // Clamping waits until all channels are summed, so two samples of 0.75 give 1.0 and opposite
    // ones can still cancel.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

float AudioSystem::Advance(int frames) {
    if (frames <= 0) return 0.0f;
    std::lock_guard lock(mutex_);
    float loudest = 0.0f;
    for (auto& channel : channels_) {
        AudioChannel& c = *channel;
        // A result above 0 means PlayOn found a clip, so reading its peak is valid even if the
        // channel has just stopped.
        if (PlayOn(c, frames, [](int, int64_t, int64_t) {}) > 0)
            loudest = std::max(loudest, c.clip_->peak() * c.volume_ * masterVolume_);
    }
    return std::min(loudest, 1.0f);
}

}  // namespace platform
