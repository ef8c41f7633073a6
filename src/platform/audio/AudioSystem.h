#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Event.h"

namespace platform {

class SoundClip;
struct SoundClipDef;

// The mixer behind services().audio: it owns the channels, sums them at 48 kHz mono and hands the
// result to its output. The main thread changes channels; a device thread may call Mix at any time.
class AudioSystem {
public:
    // Starts on a SilentAudioOutput.
    AudioSystem();
    explicit AudioSystem(std::unique_ptr<AudioOutput> output);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The channel lives as long as the system.
    AudioChannel& CreateChannel();
    size_t channelCount() const;
    int playingCount() const;

    // Convenience for loading sound lists.
    static std::shared_ptr<const SoundClip> LoadClip(const SoundClipDef& def);

    // Replaces the output: the old one is stopped first. Keeps a silent output when the new one
    // cannot start.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    // Raised when an output that is heard has started (a window's device, after its first frame).
    Event<> HeardOutputStarted;

    // Main thread, once a frame, with the real frame time (the frame loop calls it).
    void Update(float realDt);

    // Fills `out` with `frames` mixed samples (mono, -1..1) and advances every playing channel.
    // Thread-safe: this is what a device callback calls.
    void Mix(float* out, int frames);
    // Advances every playing channel by `frames` samples exactly as Mix would, without summing
    // anything: for an output nobody hears. Returns the loudest any channel could have sounded
    // meanwhile (its clip's peak times its gain, at most 1), 0 when none sounded.
    float Advance(int frames);

    float masterVolume() const;
    void SetMasterVolume(float volume);  // clamped to 0..1
    // While paused the device hears silence and every channel keeps its place.
    void SetPaused(bool paused);
    bool paused() const;

private:
    friend class AudioChannel;

    // Moves a playing channel on by up to `frames` samples, looping or stopping at its clip's end,
    // and hands each stretch to `take(done, first sample, count)`: the one walk Mix and Advance
    // share, so the heard and the unheard output keep every channel at the same place.
    template <class Take>
    static int PlayOn(AudioChannel& c, int frames, const Take& take);

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<AudioChannel>> channels_;
    std::unique_ptr<AudioOutput> output_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
};

}  // namespace platform
