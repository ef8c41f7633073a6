/*
 * Opens the default SDL audio device and feeds it from the mixer it was started with. SDL's audio
 * thread runs the callback, which mixes one mono block, clamps it and copies each sample to every
 * channel. The stream settings and scratch buffer are shared with that thread, so they are set
 * before playback starts and the mixer is let go only after the device closes.
 */
#include "app/SdlAudioOutput.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Log.h"

namespace app {

SdlAudioOutput::~SdlAudioOutput() {
    Stop();
}

bool SdlAudioOutput::Start(platform::AudioSystem& system) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warning(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = platform::SoundClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: low enough for taps, high enough not to starve
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    system_ = &system;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        platform::Log::Warning(std::string("No sound device: ") + SDL_GetError());
        system_ = nullptr;
        return false;
    }
    // Only the channel count may differ from the request; SDL converts the rate and format itself.
    channels_ = std::max<int>(1, have.channels);
    mono_.assign(static_cast<size_t>(have.samples) * 2, 0.0f);
    // SDL opens devices paused, so the callback does not mix until the channel count and buffer
    // above are ready.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::Stop() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    system_ = nullptr;
}

void SdlAudioOutput::Callback(void* userdata, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    // With two channels, 8192 bytes are 2048 floats, or 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / self->channels_;
    if (!self->system_ || frames <= 0) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    if (self->mono_.size() < static_cast<size_t>(frames)) self->mono_.resize(static_cast<size_t>(frames));
    self->system_->Mix(self->mono_.data(), frames);
    for (int f = 0; f < frames; ++f) {
        const float s = std::clamp(self->mono_[static_cast<size_t>(f)], -1.0f, 1.0f);
        for (int c = 0; c < self->channels_; ++c) out[f * self->channels_ + c] = s;
    }
}

}  // namespace app
