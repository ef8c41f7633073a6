#pragma once

#include <SDL.h>

#include <vector>

#include "platform/audio/AudioOutput.h"

namespace app {

// Speakers through SDL: the device's own thread pulls the mixer's samples (48 kHz mono) and plays
// them on every channel of the device.
class SdlAudioOutput : public platform::AudioOutput {
public:
    ~SdlAudioOutput() override;
    bool Start(platform::AudioSystem& system) override;
    void Stop() override;
    const char* name() const override { return "sdl"; }

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    platform::AudioSystem* system_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    int channels_ = 1;
    std::vector<float> mono_;  // touched only by the device thread once started
};

}  // namespace app
