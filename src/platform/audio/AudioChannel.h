#pragma once

#include <cstdint>
#include <memory>

namespace platform {

class AudioSystem;
class SoundClip;

// One voice of the mixer: a clip, a volume, a loop flag and a playback position that the output
// advances in real time (so slow motion does not stretch sounds). Made by AudioSystem::CreateChannel
// and owned by it. Safe to call from the main thread while the device thread mixes.
class AudioChannel {
public:
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // Changing the clip stops the channel; nullptr empties it.
    void SetClip(std::shared_ptr<const SoundClip> clip);
    std::shared_ptr<const SoundClip> clip() const;
    bool hasClip() const;

    float volume() const;
    void SetVolume(float volume);  // clamped to 0..1
    bool loop() const;
    void SetLoop(bool loop);

    // Plays the clip from its start (again, if it was playing). Without a clip nothing plays.
    void Play();
    // Stops and rewinds; the clip stays.
    void Stop();
    // False once a one-shot clip has played to its end.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

private:
    friend class AudioSystem;
    explicit AudioChannel(AudioSystem& system) : system_(system) {}

    AudioSystem& system_;
    // Guarded by the system's mutex.
    std::shared_ptr<const SoundClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playing_ = false;
    int64_t position_ = 0;  // sample frames
};

}  // namespace platform
