/*
 * Main-thread controls for one voice, whose state is shared with the mixing code. Each method
 * takes the owning system's mutex, so a change falls between two mixing passes and not inside one.
 * Play and Stop set the starting state; AudioSystem::PlayOn then moves the position and clears the
 * playing flag at the end of a one-shot.
 */
#include "platform/audio/AudioChannel.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"

namespace platform {

void AudioChannel::SetClip(std::shared_ptr<const SoundClip> clip) {
    std::lock_guard lock(system_.mutex_);
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
}

std::shared_ptr<const SoundClip> AudioChannel::clip() const {
    std::lock_guard lock(system_.mutex_);
    return clip_;
}

bool AudioChannel::hasClip() const {
    std::lock_guard lock(system_.mutex_);
    return clip_ != nullptr;
}

float AudioChannel::volume() const {
    std::lock_guard lock(system_.mutex_);
    return volume_;
}

void AudioChannel::SetVolume(float volume) {
    std::lock_guard lock(system_.mutex_);
    // NaN is handled first because clamp would let it through, and it would then spread into the
    // mixed samples.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioChannel::loop() const {
    std::lock_guard lock(system_.mutex_);
    return loop_;
}

void AudioChannel::SetLoop(bool loop) {
    std::lock_guard lock(system_.mutex_);
    loop_ = loop;
}

void AudioChannel::Play() {
    std::lock_guard lock(system_.mutex_);
    position_ = 0;
    playing_ = clip_ != nullptr && clip_->frameCount() > 0;
}

void AudioChannel::Stop() {
    std::lock_guard lock(system_.mutex_);
    playing_ = false;
    position_ = 0;
}

bool AudioChannel::isPlaying() const {
    std::lock_guard lock(system_.mutex_);
    return playing_;
}

float AudioChannel::time() const {
    std::lock_guard lock(system_.mutex_);
    // The division is done in double since a float cannot hold every frame count above 16777216.
    return static_cast<float>(static_cast<double>(position_) / SoundClip::kSampleRate);
}

}  // namespace platform
